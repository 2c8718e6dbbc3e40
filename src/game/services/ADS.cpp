/*
 * Keeps a rewarded video loaded and carries a request from tap to reward. Awake must hook the
 * initialisation callback before OnEnable starts the SDK; when the SDK answers, the video
 * callbacks are subscribed and the first load begins. ShowRewarded stores the placement and the
 * reward callback, and the SDK's later callbacks read that shared state to report the outcome and
 * free the placement. Hiding a video loads the next one, while a failed load goes through a
 * delayed retry.
 */
#include "game/services/ADS.h"

#include <algorithm>
#include <cmath>

#include "game/profile/PlayerStorage.h"
#include "game/profile/TaskType.h"
#include "game/services/Metrica.h"
#include "sdk/RewardedVideoProvider.h"

namespace game {

void ADS::Awake() {
    rewardedAdUnitIdStatic = rewardedAdUnitId;
    if (sdk) {
        sdk->OnSdkInitialized.Subscribe(this, &ADS::OnSdkInitialized);
        initCallback_ = true;
    }
}

void ADS::OnEnable() {
    if (sdk) {
        activeSdk_ = sdk;
        sdk->SetSdkKey(sdk_key);
        sdk->InitializeSdk();
    }
    ShowRewardedAction.Subscribe(this, &ADS::ShowRewarded);
}

void ADS::OnDisable() {
    ShowRewardedAction.Unsubscribe(this, &ADS::ShowRewarded);
    // Another ADS with a different SDK may have taken the slot since; its pointer is left alone.
    if (activeSdk_ == sdk) activeSdk_ = nullptr;
}

void ADS::OnDestroy() { UnsubscribeAll(); }

// The two flags record what was subscribed, so a second call, or one made before the SDK
// initialised, does not remove handlers that were not added.
void ADS::UnsubscribeAll() {
    if (!sdk) return;
    if (initCallback_) sdk->OnSdkInitialized.Unsubscribe(this, &ADS::OnSdkInitialized);
    initCallback_ = false;
    if (!videoCallbacks_) return;
    videoCallbacks_ = false;
    sdk->OnRewardedAdLoaded.Unsubscribe(this, &ADS::OnRewardedAdLoaded);
    sdk->OnRewardedAdLoadFailed.Unsubscribe(this, &ADS::OnRewardedAdLoadFailed);
    sdk->OnRewardedAdDisplayFailed.Unsubscribe(this, &ADS::OnRewardedAdDisplayFailed);
    sdk->OnRewardedAdDisplayed.Unsubscribe(this, &ADS::OnRewardedAdDisplayed);
    sdk->OnRewardedAdClicked.Unsubscribe(this, &ADS::OnRewardedAdClicked);
    sdk->OnRewardedAdHidden.Unsubscribe(this, &ADS::OnRewardedAdHidden);
    sdk->OnRewardedAdReceivedReward.Unsubscribe(this, &ADS::OnRewardedAdReceivedReward);
}

bool ADS::IsRewardedReady() { return activeSdk_ && activeSdk_->IsRewardedAdReady(rewardedAdUnitIdStatic); }

// The attempt is clamped to 0..6 before the power is taken: 1 gives 2 seconds, 3 gives 8, and 9 is
// cut to 6 and gives 64.
float ADS::RetryDelay(int attempt) { return std::exp2(static_cast<float>(std::min(6, std::max(0, attempt)))); }

void ADS::OnSdkInitialized() {
    SubscribeVideoCallbacks();
    LoadRewardedAd();
}

void ADS::SubscribeVideoCallbacks() {
    // Each enable initialises the SDK again, so this can be reached twice; a second subscription
    // would run the handlers twice per event.
    if (videoCallbacks_ || !sdk) return;
    videoCallbacks_ = true;
    sdk->OnRewardedAdLoaded.Subscribe(this, &ADS::OnRewardedAdLoaded);
    sdk->OnRewardedAdLoadFailed.Subscribe(this, &ADS::OnRewardedAdLoadFailed);
    sdk->OnRewardedAdDisplayFailed.Subscribe(this, &ADS::OnRewardedAdDisplayFailed);
    sdk->OnRewardedAdDisplayed.Subscribe(this, &ADS::OnRewardedAdDisplayed);
    sdk->OnRewardedAdClicked.Subscribe(this, &ADS::OnRewardedAdClicked);
    sdk->OnRewardedAdHidden.Subscribe(this, &ADS::OnRewardedAdHidden);
    sdk->OnRewardedAdReceivedReward.Subscribe(this, &ADS::OnRewardedAdReceivedReward);
}

void ADS::LoadRewardedAd() {
    if (sdk) sdk->LoadRewardedAd(rewardedAdUnitId);
}

void ADS::ShowRewarded(PlacementType placement, std::function<void()> onReward) {
    // A second tap while this placement's video runs starts nothing.
    if (concretePlacementType == placement) return;
    // Without a loaded video the request ends here: onReward is dropped and the stored placement
    // and callback stay as they were.
    if (!sdk || !sdk->IsRewardedAdReady(rewardedAdUnitId)) {
        Metrica::VideoAdsAvailableEvent(ADSType::rewarded, placement, ADSResult::not_available);
        return;
    }
    concretePlacementType = placement;
    Metrica::VideoAdsAvailableEvent(ADSType::rewarded, placement, ADSResult::success);
    AfterRewardAction = std::move(onReward);
    sdk->ShowRewardedAd(rewardedAdUnitId);
    Metrica::VideoAdsStartedEvent(ADSType::rewarded, placement, ADSResult::start);
    allreadySendEvent = false;
}

void ADS::OnRewardedAdLoaded(std::string) {
    interstitialRetryAttempt = 0;
    pendingRetryDelay_ = 0.f;
}

void ADS::OnRewardedAdLoadFailed(std::string, int) {
    // Counted before the delay is computed, so the first failure waits 2 seconds; a successful
    // load resets the count.
    ++interstitialRetryAttempt;
    pendingRetryDelay_ = RetryDelay(interstitialRetryAttempt);
    if (retry_) StopCoroutine(retry_);
    retry_ = isActiveAndEnabled() ? StartCoroutine(LoadAfter(pendingRetryDelay_)) : 0;
}

engine::Routine ADS::LoadAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the load, because a load that fails at once stores a new retry id here, which
    // a later clearing would lose.
    retry_ = 0;
    pendingRetryDelay_ = 0.f;
    LoadRewardedAd();
}

void ADS::OnRewardedAdDisplayFailed(std::string, int) {
    concretePlacementType = PlacementType::none;
    LoadRewardedAd();
}

void ADS::OnRewardedAdDisplayed(std::string) {}

void ADS::ReportWatch(ADSResult result) {
    // The first outcome wins: after a reported click, the hide or reward that follows sends
    // nothing.
    if (allreadySendEvent) return;
    Metrica::VideoAdsWatchEvent(ADSType::rewarded, concretePlacementType, result);
    allreadySendEvent = true;
}

void ADS::OnRewardedAdClicked(std::string) { ReportWatch(ADSResult::clicked); }

void ADS::OnRewardedAdHidden(std::string) {
    // Sent while the placement is still stored, since ReportWatch reads it; clearing it first
    // would report none.
    ReportWatch(ADSResult::canceled);
    concretePlacementType = PlacementType::none;
    LoadRewardedAd();
}

void ADS::OnRewardedAdReceivedReward(std::string, std::string, int) {
    ReportWatch(ADSResult::watched);
    // Freed before the callback runs, so that the callback can ask for the same placement again
    // without being taken for a second tap.
    concretePlacementType = PlacementType::none;
    if (playerStorageSO) playerStorageSO->TaskExecution(TaskType::ViewingAds, 1);
    if (AfterRewardAction) {
        // The callback may start another request, which replaces AfterRewardAction.
        auto action = AfterRewardAction;
        action();
    }
}

}  // namespace game
