#pragma once
// Turns game facts into named analytics events with string parameters. The functions are
// static so any part of the game can report; they reach the sink of the Metrica component
// that is enabled in the scene, and do nothing while there is none.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/core/LevelResult.h"
#include "game/core/LevelType.h"
#include "game/core/WorldType.h"
#include "game/profile/HeroType.h"
#include "game/profile/RateUsReason.h"
#include "game/profile/RateUsResultType.h"
#include "game/profile/SkinType.h"
#include "game/profile/UnlockType.h"
#include "game/services/ADSResult.h"
#include "game/services/ADSType.h"
#include "game/services/PlacementType.h"
#include "sdk/IAnalyticsSink.h"

namespace game {

class Metrica : public engine::Component {
public:
    /// The analytics SDK; authored by the composer.
    std::shared_ptr<sdk::IAnalyticsSink> analyticsSink;

    void OnEnable() override;
    void OnDisable() override;

    /// "level_start"; sends the buffer at once.
    static void StartLevelEvent(int _level, int _numberAttempt, int _levelLoop, LevelType _levelType,
                                WorldType _worldType);
    /// "level_finish"; sends the buffer at once.
    static void EndLevelEvent(int _level, int _numberAttempt, int _levelLoop, LevelResult _result, int _time,
                              int _progress, LevelType _levelType, WorldType _worldType);
    /// "level_skipped"; sends the buffer at once.
    static void SkipLevelEvent(int _level, int _numberAttempt, int _levelLoop, LevelResult _result, int _time,
                               int _progress, LevelType _levelType, WorldType _worldType);
    /// "video_ads_available".
    static void VideoAdsAvailableEvent(ADSType _aDSType, PlacementType _placementType, ADSResult _aDSResult);
    /// "video_ads_started".
    static void VideoAdsStartedEvent(ADSType _aDSType, PlacementType _placementType, ADSResult _aDSResult);
    /// "video_ads_watch".
    static void VideoAdsWatchEvent(ADSType _aDSType, PlacementType _placementType, ADSResult _aDSResult);

    /// "rate_us".
    static void RateUsEvent(RateUsReason _rateUsReason, RateUsResultType _rateResult);
    /// "skin_unlock".
    static void SkinUnlock(HeroType _heroType, SkinType _skinName, UnlockType _unlockType);

    /// Whether the device reports any network, read by the video events; authored. Unset
    /// means reachable (local builds have no reachability service).
    std::function<bool()> isNetworkReachable;

private:
    static sdk::IAnalyticsSink* Sink();
    static void Report(const char* name, const sdk::AnalyticsParams& params, bool sendNow);
    static void VideoEvent(const char* name, ADSType type, PlacementType placement, ADSResult result);
    static sdk::AnalyticsParams FinishParams(int level, int attempt, int loop, LevelResult result, int time,
                                             int progress, const std::string& levelName, const std::string& levelType);
    static inline Metrica* active_ = nullptr;
};

}  // namespace game
