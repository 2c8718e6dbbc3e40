/*
 * Checks what the static Metrica calls hand to an analytics sink: event name, parameter order,
 * values and whether the buffer is sent at once. MetricaFixture binds a recording sink through an
 * active component, the static calls reach the sink that way, and the tests read the last recorded
 * event back. Level start, finish and skip each cause one send, while the video, rate-us and skin
 * events cause none.
 */
#include "game/services/Metrica.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/Scene.h"
#include "sdk/RecordingAnalyticsSink.h"

namespace {

using sdk::RecordingAnalyticsSink;

// The sink is assigned while the object is inactive, so activation already finds it. The calls
// under test are static, so the destructor shuts the scene down to end this component's service
// before another fixture is built.
struct MetricaFixture {
    engine::Scene scene;
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    game::Metrica* metrica = nullptr;
    MetricaFixture() {
        auto* go = scene.CreateGameObject("Services");
        go->SetActive(false);
        metrica = go->AddComponent<game::Metrica>();
        metrica->analyticsSink = sink;
        go->SetActive(true);
    }
    ~MetricaFixture() { scene.Shutdown(); }
    // Needs at least one recorded event, because back() on an empty container is undefined.
    const RecordingAnalyticsSink::Entry& Last() const { return sink->events.back(); }
    // Keeps the parameters in reported order, so comparing the result with a vector checks the
    // order as well as the set of keys.
    std::vector<std::string> Keys() const {
        std::vector<std::string> k;
        for (const auto& [key, v] : Last().params) k.push_back(key);
        return k;
    }
    std::string P(const std::string& key) const { return RecordingAnalyticsSink::Param(Last(), key); }
};

TEST(Metrica, LevelStartOfLevel7InMiningIsMining27) {
    MetricaFixture f;
    // What the path follower passes for level 7 of world index 1, attempt 12, first loop.
    game::Metrica::StartLevelEvent(7 + 20 * 1, 12, 1, game::LevelType::normal, game::WorldType::Mining);
    ASSERT_EQ(f.sink->events.size(), 1u);
    EXPECT_EQ(f.Last().name, "level_start");
    EXPECT_EQ(f.Keys(),
              (std::vector<std::string>{"level_number", "level_name", "level_count", "level_loop", "level_type"}));
    EXPECT_EQ(f.P("level_number"), "27");
    EXPECT_EQ(f.P("level_name"), "Mining_27");
    EXPECT_EQ(f.P("level_count"), "12");
    EXPECT_EQ(f.P("level_loop"), "1");
    EXPECT_EQ(f.P("level_type"), "normal");
    EXPECT_EQ(f.sink->sends, 1);  // sent at once
}

// The finish event lowercases the world in level_name and the skip event keeps its capital: Mining
// with level 27 becomes mining_27 from EndLevelEvent but Mining_27 from SkipLevelEvent. Making the
// two agree would change the reported names and fail here.
TEST(Metrica, FinishAndSkipSpellTheNamesDifferently) {
    struct Case {
        bool skip;
        game::LevelResult result;
        game::LevelType type;
        game::WorldType world;
        int level;
        const char* name;
        const char* levelType;
        const char* resultName;
    };
    const Case cases[] = {
        {false, game::LevelResult::win, game::LevelType::normal, game::WorldType::Mining, 27, "mining_27", "normal",
         "win"},
        {false, game::LevelResult::lose, game::LevelType::bonus, game::WorldType::Primitive, 6, "primitive_6", "bonus",
         "lose"},
        {true, game::LevelResult::skipped, game::LevelType::normal, game::WorldType::Mining, 27, "Mining_27", "normal",
         "skipped"},
        {true, game::LevelResult::skipped, game::LevelType::bonus, game::WorldType::Third, 58, "Third_58", "bonus",
         "skipped"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case starts the event and send counts at zero, so exactly one of
        // each can be expected below.
        MetricaFixture f;
        if (c.skip)
            game::Metrica::SkipLevelEvent(c.level, 3, 2, c.result, 41, 64, c.type, c.world);
        else
            game::Metrica::EndLevelEvent(c.level, 3, 2, c.result, 41, 64, c.type, c.world);
        ASSERT_EQ(f.sink->events.size(), 1u);
        EXPECT_EQ(f.Last().name, c.skip ? "level_skipped" : "level_finish");
        // Finish and skip share the same eight keys in the same order, so one expectation covers
        // both. The numbers passed in (level, 3, 2, 41, 64) differ within each case, so two
        // swapped arguments would show up in the values.
        EXPECT_EQ(f.Keys(), (std::vector<std::string>{"level_number", "level_name", "level_count", "result", "time",
                                                      "level_loop", "progress", "level_type"}));
        EXPECT_EQ(f.P("level_number"), std::to_string(c.level));
        EXPECT_EQ(f.P("level_name"), c.name);
        EXPECT_EQ(f.P("level_type"), c.levelType);
        EXPECT_EQ(f.P("result"), c.resultName);
        EXPECT_EQ(f.P("time"), "41");
        EXPECT_EQ(f.P("progress"), "64");
        EXPECT_EQ(f.P("level_count"), "3");
        EXPECT_EQ(f.P("level_loop"), "2");
        EXPECT_EQ(f.sink->sends, 1);
    }
}

TEST(Metrica, VideoEventsCarryConnectionAsAFlagAndLeaveSendingToTheSdk) {
    MetricaFixture f;
    game::Metrica::VideoAdsAvailableEvent(game::ADSType::rewarded, game::PlacementType::rwd_skip_level,
                                          game::ADSResult::not_available);
    EXPECT_EQ(f.Last().name, "video_ads_available");
    EXPECT_EQ(f.P("ad_type"), "rewarded");
    EXPECT_EQ(f.P("placement"), "rwd_skip_level");
    EXPECT_EQ(f.P("result"), "not_available");
    // connection has to be the last parameter, since the next line reads it by position. It is
    // compared as an AnalyticsValue holding a bool, so the text "true" would not do.
    ASSERT_EQ(f.Last().params.back().first, "connection");
    EXPECT_EQ(f.Last().params.back().second, sdk::AnalyticsValue(true));

    // The probe is replaced on a component that is already running and the next event must follow
    // it, so reachability has to be asked for when an event is reported, not remembered from
    // activation.
    f.metrica->isNetworkReachable = [] { return false; };  // offline
    game::Metrica::VideoAdsStartedEvent(game::ADSType::rewarded, game::PlacementType::rwd_x2_money,
                                        game::ADSResult::start);
    EXPECT_EQ(f.Last().name, "video_ads_started");
    EXPECT_EQ(f.Last().params.back().second, sdk::AnalyticsValue(false));
    game::Metrica::VideoAdsWatchEvent(game::ADSType::rewarded, game::PlacementType::rwd_add_3_keys,
                                      game::ADSResult::watched);
    EXPECT_EQ(f.Last().name, "video_ads_watch");
    EXPECT_EQ(f.P("placement"), "rwd_add_3_keys");
    EXPECT_EQ(f.P("result"), "watched");
    // Three video events have been recorded by now and still no send was requested.
    EXPECT_EQ(f.sink->sends, 0);
}

TEST(Metrica, RateUsAndSkinUnlock) {
    MetricaFixture f;
    game::Metrica::RateUsEvent(game::RateUsReason::after_pause_retry, game::RateUsResultType::Rate);
    EXPECT_EQ(f.Last().name, "rate_us");
    EXPECT_EQ(f.P("show_reason"), "after_pause_retry");
    // The Rate result is reported as the text "5", not under its enum name.
    EXPECT_EQ(f.P("rate_result"), "5");

    game::Metrica::SkinUnlock(game::HeroType::CaptainAmerica, game::SkinType::Gamma,
                              game::UnlockType::random_achievement);
    EXPECT_EQ(f.Last().name, "skin_unlock");
    EXPECT_EQ(f.Keys(), (std::vector<std::string>{"skin_type", "skin_name", "skin_rarity", "unlock_type"}));
    // Hero and skin names are lowercased without a separator, so CaptainAmerica becomes
    // captainamerica. The rarity is not an argument of the call; Metrica supplies it.
    EXPECT_EQ(f.P("skin_type"), "captainamerica");
    EXPECT_EQ(f.P("skin_name"), "gamma");
    EXPECT_EQ(f.P("skin_rarity"), "common");
    EXPECT_EQ(f.P("unlock_type"), "random_achievement");
    EXPECT_EQ(f.sink->sends, 0);
}

// Covers two ways of having no receiver: a disabled component, and a scene that is gone. The outer
// shared pointer keeps the sink alive after the fixture, so its event list can still be read at
// the end.
TEST(Metrica, WithoutAnEnabledMetricaReportsGoNowhere) {
    std::shared_ptr<RecordingAnalyticsSink> sink;
    {
        MetricaFixture f;
        sink = f.sink;
        f.metrica->SetEnabled(false);
        game::Metrica::StartLevelEvent(1, 1, 1, game::LevelType::normal, game::WorldType::Primitive);
        EXPECT_TRUE(f.sink->events.empty());
        // Enabled again before the fixture is destroyed, so the calls after the scope depend on
        // the teardown unbinding the component and not on it having been disabled.
        f.metrica->SetEnabled(true);
    }
    // The scene is gone: no dangling sink.
    game::Metrica::RateUsEvent(game::RateUsReason::new_player, game::RateUsResultType::Close);
    game::Metrica::EndLevelEvent(1, 1, 1, game::LevelResult::win, 1, 100, game::LevelType::normal,
                                 game::WorldType::Primitive);
    EXPECT_TRUE(sink->events.empty());
}

TEST(Metrica, ASinkThatThrowsDoesNotReachTheGame) {
    // Both methods throw because a level start reports an event and also asks for a send; an
    // exception from either has to be stopped inside Metrica.
    struct Throwing : sdk::IAnalyticsSink {
        void ReportEvent(const std::string&, const sdk::AnalyticsParams&) override { throw std::runtime_error("down"); }
        void SendEventsBuffer() override { throw std::runtime_error("down"); }
    };
    MetricaFixture f;
    f.metrica->analyticsSink = std::make_shared<Throwing>();
    EXPECT_NO_THROW(game::Metrica::StartLevelEvent(1, 1, 1, game::LevelType::normal, game::WorldType::Primitive));
}

}  // namespace
