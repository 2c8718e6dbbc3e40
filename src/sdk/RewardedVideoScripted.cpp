/*
 * Gives a test control of the provider: Show only records and consumes, and the Fire methods
 * update any state before raising their event.
 */
#include "sdk/RewardedVideoScripted.h"

namespace sdk {

void ScriptedRewardedVideo::ShowRewardedAd(const std::string& adUnitId) {
    shows.push_back(adUnitId);
    // Showing with nothing loaded is recorded too, without going negative.
    if (loaded > 0) --loaded;
}

void ScriptedRewardedVideo::FireInitialized() {
    initialized = true;
    OnSdkInitialized.Raise();
}

void ScriptedRewardedVideo::FireLoaded() {
    ++loaded;
    OnRewardedAdLoaded.Raise(adUnit);
}

void ScriptedRewardedVideo::FireLoadFailed(int code) { OnRewardedAdLoadFailed.Raise(adUnit, code); }

void ScriptedRewardedVideo::FireDisplayFailed(int code) { OnRewardedAdDisplayFailed.Raise(adUnit, code); }

}  // namespace sdk
