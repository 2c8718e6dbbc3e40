#pragma once
// The rewarded-video service behind one small interface. The game's ADS component sets the
// key, initialises, subscribes to the callbacks below, asks for loads and shows videos.
// Callbacks arrive on the main loop, in the order a real video would give them:
// displayed, (clicked), reward received at the end, hidden when the player closes it.
#include <string>

#include "engine/Event.h"

namespace sdk {

class IRewardedVideoProvider {
public:
    virtual ~IRewardedVideoProvider() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts initialisation; OnSdkInitialized is raised once it is done.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    /// Asks for one video of the ad unit; OnRewardedAdLoaded or OnRewardedAdLoadFailed follows.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    /// Shows the loaded video (consumes it); OnRewardedAdDisplayFailed when none is loaded.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    engine::Event<> OnSdkInitialized;
    engine::Event<std::string> OnRewardedAdLoaded;
    engine::Event<std::string, int> OnRewardedAdLoadFailed;     // ad unit, error code
    engine::Event<std::string, int> OnRewardedAdDisplayFailed;  // ad unit, error code
    engine::Event<std::string> OnRewardedAdDisplayed;
    engine::Event<std::string> OnRewardedAdClicked;
    engine::Event<std::string> OnRewardedAdHidden;
    engine::Event<std::string, std::string, int> OnRewardedAdReceivedReward;  // ad unit, label, amount
};

/// Error codes the local providers report.
enum RewardedVideoError : int {
    kNoFill = 204,
    kNotLoaded = -24,
};

}  // namespace sdk
