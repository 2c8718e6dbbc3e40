#pragma once
// A provider for tests: it records what was asked and raises a callback only when the test
// says so, in the order the test chooses.
#include <string>
#include <vector>

#include "sdk/RewardedVideoProvider.h"

namespace sdk {

class ScriptedRewardedVideo : public IRewardedVideoProvider {
public:
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void InitializeSdk() override { ++initializeCalls; }
    bool IsInitialized() const override { return initialized; }
    void LoadRewardedAd(const std::string& adUnitId) override { loadRequests.push_back(adUnitId); }
    bool IsRewardedAdReady(const std::string&) const override { return loaded > 0; }
    void ShowRewardedAd(const std::string& adUnitId) override;

    // What the game asked for.
    std::string sdkKey;
    int initializeCalls = 0;
    std::vector<std::string> loadRequests;
    std::vector<std::string> shows;
    // Videos ready to show; Show consumes one.
    int loaded = 0;
    bool initialized = false;
    std::string adUnit = "test-unit";

    // The test's side of the SDK.
    void FireInitialized();
    /// Makes one more video ready and reports it loaded.
    void FireLoaded();
    void FireLoadFailed(int code = kNoFill);
    void FireDisplayFailed(int code = kNotLoaded);
    void FireDisplayed() { OnRewardedAdDisplayed.Raise(adUnit); }
    void FireClicked() { OnRewardedAdClicked.Raise(adUnit); }
    void FireHidden() { OnRewardedAdHidden.Raise(adUnit); }
    void FireReward() { OnRewardedAdReceivedReward.Raise(adUnit, "coins", 1); }
};

}  // namespace sdk
