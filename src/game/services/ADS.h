#pragma once
// The one component that talks to the rewarded-video SDK. Screens ask for a video through
// the static request hook with a placement and the callback that grants the reward; ADS keeps
// one video loaded, retries failed loads with a capped back-off, reports every step to
// analytics once per video and counts each earned reward as a ViewingAds task step.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "game/services/ADSResult.h"
#include "game/services/ADSType.h"
#include "game/services/PlacementType.h"

namespace sdk {
class IRewardedVideoProvider;
}

namespace game {

class PlayerStorage;

class ADS : public engine::Component {
public:
    /// The request hook: (placement, callback run once the reward is earned). Empty while no
    /// ADS is enabled; callers check Empty() and do nothing then.
    static inline engine::Event<PlacementType, std::function<void()>> ShowRewardedAction;
    static inline std::string rewardedAdUnitIdStatic = "YOUR_REWARDED_AD_UNIT_ID";

    // Settings.
    std::string sdk_key = "YOUR_SDK_KEY_HERE";
    std::string rewardedAdUnitId = "YOUR_REWARDED_AD_UNIT_ID";
    // Authored references.
    PlayerStorage* playerStorageSO = nullptr;
    sdk::IRewardedVideoProvider* sdk = nullptr;

    // State.
    int interstitialRetryAttempt = 0;
    std::function<void()> AfterRewardAction;
    PlacementType concretePlacementType = PlacementType::none;
    bool allreadySendEvent = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// True when the SDK holds a loaded video for rewardedAdUnitIdStatic.
    static bool IsRewardedReady();
    void ShowRewarded(PlacementType placement, std::function<void()> onReward);

    /// Seconds before the next load after `attempt` consecutive failures: 2^min(6, attempt).
    static float RetryDelay(int attempt);
    /// Seconds the pending retry waits (0 when none is pending).
    float pendingRetryDelay() const { return pendingRetryDelay_; }

    // SDK callbacks.
    void OnSdkInitialized();
    void OnRewardedAdLoaded(std::string adUnitId);
    void OnRewardedAdLoadFailed(std::string adUnitId, int errorCode);
    void OnRewardedAdDisplayFailed(std::string adUnitId, int errorCode);
    void OnRewardedAdDisplayed(std::string adUnitId);
    void OnRewardedAdClicked(std::string adUnitId);
    void OnRewardedAdHidden(std::string adUnitId);
    void OnRewardedAdReceivedReward(std::string adUnitId, std::string label, int amount);

private:
    void LoadRewardedAd();
    engine::Routine LoadAfter(float seconds);
    void SubscribeVideoCallbacks();
    void UnsubscribeAll();
    void ReportWatch(ADSResult result);

    static inline sdk::IRewardedVideoProvider* activeSdk_ = nullptr;
    bool videoCallbacks_ = false;
    bool initCallback_ = false;
    float pendingRetryDelay_ = 0.f;
    engine::RoutineId retry_ = 0;
};

}  // namespace game
