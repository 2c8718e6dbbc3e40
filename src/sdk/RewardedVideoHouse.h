#pragma once
// Our own rewarded-video provider: "house" videos that promote the game itself. A load
// completes after a short delay of real time (or fails, for tests and for trying the retry);
// showing puts a full-screen overlay canvas in the scene with a countdown and a close button.
// The reward is reported when the countdown ends; hidden when the player closes the overlay,
// so closing early gives hidden and no reward, exactly like a real video.
#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "sdk/RewardedVideoProvider.h"

namespace sdk {

struct HouseVideoSettings {
    float initializeDelay = 0.1f;  // seconds of real time
    float loadDelay = 1.5f;        // seconds of real time per load
    float videoSeconds = 5.f;      // countdown until the reward
    bool failLoads = false;        // every load fails (no fill)
    int sortingOrder = 1000;       // the overlay draws above every game canvas
};

class HouseRewardedVideo : public IRewardedVideoProvider {
public:
    HouseRewardedVideo(engine::Scene& scene, HouseVideoSettings settings = {});
    ~HouseRewardedVideo() override;

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    HouseVideoSettings settings;
    const std::string& sdkKey() const { return sdkKey_; }
    /// The overlay while a video is on screen (its close button is "HouseVideoClose").
    engine::GameObject* overlay() const { return overlay_.Get(); }
    bool showing() const { return static_cast<bool>(overlay_); }
    /// The video on screen has played to its end (the reward was reported).
    bool finished() const { return finished_; }

    // Called by the overlay.
    void OverlayClicked();
    void OverlayFinished();
    void OverlayClosed();

private:
    engine::Scene& scene_;
    std::shared_ptr<bool> alive_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::map<std::string, int> ready_;     // loaded videos per ad unit
    std::map<std::string, bool> loading_;  // a load in flight per ad unit
    engine::Ref<engine::GameObject> overlay_;
    std::string showingUnit_;
    bool finished_ = false;
};

}  // namespace sdk
