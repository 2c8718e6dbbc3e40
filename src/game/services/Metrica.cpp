/*
 * Builds the parameter list of each analytics event and hands it to the sink of the enabled
 * component. Every event function first checks Sink(), turns its enums and numbers into text with
 * the helpers at the top, and ends in Report, which is the single place that calls the sink. Level
 * events also ask for the buffer to be sent, while video, rating and skin events only add to it.
 * The active component is shared static state, set in OnEnable and cleared in OnDisable.
 */
#include "game/services/Metrica.h"

#include <cctype>
#include <string>

namespace game {

namespace {

// std::tolower is undefined for negative values, so each char goes through unsigned char first.
// Only the copy taken by value is changed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A world without a case here is reported as "Primitive", so a new world needs its own case to be
// told apart in level names.
const char* WorldName(WorldType w) {
    switch (w) {
        case WorldType::Primitive:
            return "Primitive";
        case WorldType::Mining:
            return "Mining";
        case WorldType::Third:
            return "Third";
    }
    return "Primitive";
}

const char* LevelTypeName(LevelType t) { return t == LevelType::bonus ? "bonus" : "normal"; }

// A value that matches no case counts as "win", so a new result must be added here before it is
// reported.
const char* ResultName(LevelResult r) {
    switch (r) {
        case LevelResult::win:
            return "win";
        case LevelResult::lose:
            return "lose";
        case LevelResult::leave:
            return "leave";
        case LevelResult::skipped:
            return "skipped";
    }
    return "win";
}

const char* HeroName(HeroType h) {
    switch (h) {
        case HeroType::None:
            return "None";
        case HeroType::Puppet:
            return "Puppet";
        case HeroType::Nulk:
            return "Nulk";
        case HeroType::Thor:
            return "Thor";
        case HeroType::CaptainAmerica:
            return "CaptainAmerica";
        case HeroType::Collos:
            return "Collos";
        case HeroType::NulkBuster:
            return "NulkBuster";
        case HeroType::Vanos:
            return "Vanos";
        case HeroType::Vinom:
            return "Vinom";
        case HeroType::Jager:
            return "Jager";
    }
    return "None";
}

const char* SkinName(SkinType s) {
    // Indexed by the enum's number, so the order must match SkinType: Gamma is 3 and reads the
    // fourth entry. A new skin needs an entry here as well as a higher SkinTypeMax, or the check
    // below names it "None".
    static const char* const kNames[] = {"None", "Alpha", "Beta",  "Gamma", "Delta", "Epsilon",
                                         "Zeta", "Eta",   "Theta", "Iota",  "Kappa"};
    const int i = static_cast<int>(s);
    return i >= 0 && i <= SkinTypeMax ? kNames[i] : kNames[0];
}

const char* UnlockName(UnlockType u) {
    switch (u) {
        case UnlockType::starting:
            return "starting";
        case UnlockType::random_ads:
            return "random_ads";
        case UnlockType::specific_ads:
            return "specific_ads";
        case UnlockType::random_currency:
            return "random_currency";
        case UnlockType::specific_currency:
            return "specific_currency";
        case UnlockType::random_achievement:
            return "random_achievement";
        case UnlockType::specific_achievement:
            return "specific_achievement";
    }
    return "starting";
}

const char* ReasonName(RateUsReason r) {
    return r == RateUsReason::after_pause_retry ? "after_pause_retry" : "new_player";
}

// World "Mining" and level 7 give "Mining_7".
std::string LevelName(const std::string& world, int level) { return world + "_" + std::to_string(level); }

}  // namespace

// The component enabled last receives the events.
void Metrica::OnEnable() { active_ = this; }

void Metrica::OnDisable() {
    // When a newer component has already taken over, disabling the older one must not cut off its
    // events.
    if (active_ == this) active_ = nullptr;
}

// Null both when no component is enabled and when the enabled one has no sink, so a non-null
// result also proves that active_ is set.
sdk::IAnalyticsSink* Metrica::Sink() { return active_ ? active_->analyticsSink.get() : nullptr; }

void Metrica::Report(const char* name, const sdk::AnalyticsParams& params, bool sendNow) {
    sdk::IAnalyticsSink* sink = Sink();
    if (!sink) return;
    // Analytics must never take the game down, whatever a sink does.
    try {
        sink->ReportEvent(name, params);
        // Inside the try as well, so a failure while sending is swallowed too; if ReportEvent
        // throws, the send is skipped.
        if (sendNow) sink->SendEventsBuffer();
    } catch (...) {
    }
}

void Metrica::StartLevelEvent(int _level, int _numberAttempt, int _levelLoop, LevelType _levelType,
                              WorldType _worldType) {
    // Report checks the sink again; returning here saves building the strings when nobody would
    // receive them.
    if (!Sink()) return;
    Report("level_start",
           {{"level_number", std::to_string(_level)},
            {"level_name", LevelName(WorldName(_worldType), _level)},
            {"level_count", std::to_string(_numberAttempt)},
            {"level_loop", std::to_string(_levelLoop)},
            {"level_type", Lower(LevelTypeName(_levelType))}},
           true);
}

// Shared by the finish and skip events. The level name and type come in as finished strings
// because the two events spell them with different letter case.
sdk::AnalyticsParams Metrica::FinishParams(int level, int attempt, int loop, LevelResult result, int time, int progress,
                                           const std::string& levelName, const std::string& levelType) {
    return {{"level_number", std::to_string(level)},  {"level_name", levelName},
            {"level_count", std::to_string(attempt)}, {"result", std::string(ResultName(result))},
            {"time", std::to_string(time)},           {"level_loop", std::to_string(loop)},
            {"progress", std::to_string(progress)},   {"level_type", levelType}};
}

void Metrica::EndLevelEvent(int _level, int _numberAttempt, int _levelLoop, LevelResult _result, int _time,
                            int _progress, LevelType _levelType, WorldType _worldType) {
    if (!Sink()) return;
    Report("level_finish",
           FinishParams(_level, _numberAttempt, _levelLoop, _result, _time, _progress,
                        LevelName(Lower(WorldName(_worldType)), _level), Lower(LevelTypeName(_levelType))),
           true);
}

void Metrica::SkipLevelEvent(int _level, int _numberAttempt, int _levelLoop, LevelResult _result, int _time,
                             int _progress, LevelType _levelType, WorldType _worldType) {
    if (!Sink()) return;
    Report("level_skipped",
           FinishParams(_level, _numberAttempt, _levelLoop, _result, _time, _progress,
                        LevelName(WorldName(_worldType), _level), LevelTypeName(_levelType)),
           true);
}

void Metrica::VideoEvent(const char* name, ADSType type, PlacementType placement, ADSResult result) {
    if (!Sink()) return;
    // Reading active_ relies on the Sink() check above. The reachability function is called only
    // when it is set, as calling an empty std::function throws, and this line lies outside
    // Report's try.
    const bool connection = !active_->isNetworkReachable || active_->isNetworkReachable();
    Report(name,
           {{"ad_type", std::string(ToString(type))},
            {"placement", std::string(ToString(placement))},
            {"result", std::string(ToString(result))},
            {"connection", connection}},
           false);
}

void Metrica::VideoAdsAvailableEvent(ADSType _aDSType, PlacementType _placementType, ADSResult _aDSResult) {
    VideoEvent("video_ads_available", _aDSType, _placementType, _aDSResult);
}
void Metrica::VideoAdsStartedEvent(ADSType _aDSType, PlacementType _placementType, ADSResult _aDSResult) {
    VideoEvent("video_ads_started", _aDSType, _placementType, _aDSResult);
}
void Metrica::VideoAdsWatchEvent(ADSType _aDSType, PlacementType _placementType, ADSResult _aDSResult) {
    VideoEvent("video_ads_watch", _aDSType, _placementType, _aDSResult);
}

void Metrica::RateUsEvent(RateUsReason _rateUsReason, RateUsResultType _rateResult) {
    if (!Sink()) return;
    Report("rate_us",
           {{"show_reason", std::string(ReasonName(_rateUsReason))},
            {"rate_result", std::to_string(static_cast<int>(_rateResult))}},
           false);
}

void Metrica::SkinUnlock(HeroType _heroType, SkinType _skinName, UnlockType _unlockType) {
    if (!Sink()) return;
    Report("skin_unlock",
           {{"skin_type", Lower(HeroName(_heroType))},
            {"skin_name", Lower(SkinName(_skinName))},
            {"skin_rarity", std::string("common")},
            {"unlock_type", Lower(UnlockName(_unlockType))}},
           false);
}

}  // namespace game
