#pragma once
// Social start-up with no network: initialisation completes at once (or fails, when told to),
// activations are counted. ScriptedSocialSdk lets a test decide when and how it completes.
#include "sdk/ISocialSdk.h"

namespace sdk {

class LocalSocialSdk : public ISocialSdk {
public:
    /// When set, initialisation reports completion but the SDK stays uninitialised.
    bool failInit = false;

    bool IsInitialized() const override { return initialized_; }
    void Init(InitCallback onInit, GameShownCallback onGameShown) override;
    void ActivateApp() override { ++activations_; }
    int activations() const { return activations_; }
    /// Plays the overlay hiding or showing the game (no overlay exists locally).
    void SetGameShown(bool shown) const {
        if (onGameShown_) onGameShown_(shown);
    }

private:
    bool initialized_ = false;
    int activations_ = 0;
    GameShownCallback onGameShown_;
};

class ScriptedSocialSdk : public ISocialSdk {
public:
    bool initialized = false;
    int activations = 0;
    int initCalls = 0;
    InitCallback onInit;
    GameShownCallback onGameShown;

    bool IsInitialized() const override { return initialized; }
    void Init(InitCallback init, GameShownCallback shown) override {
        ++initCalls;
        onInit = std::move(init);
        onGameShown = std::move(shown);
    }
    void ActivateApp() override { ++activations; }
    /// Finishes a pending initialisation with the given outcome.
    void CompleteInit(bool success) {
        initialized = success;
        if (onInit) onInit();
    }
};

}  // namespace sdk
