#pragma once
// The social network's start-up: initialise with two callbacks, ask whether it is ready,
// report the app's activation.
#include <functional>

namespace sdk {

class ISocialSdk {
public:
    using InitCallback = std::function<void()>;
    /// Called when the network's overlay hides (false) or shows (true) the game.
    using GameShownCallback = std::function<void(bool isGameShown)>;

    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts initialisation; onInit runs when it has finished, successfully or not.
    virtual void Init(InitCallback onInit, GameShownCallback onGameShown) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace sdk
