/*
 * Drives the rewarded video service with a scripted SDK and checks what it shows, grants, reports
 * and reloads. A request enters through the static ShowRewardedAction with a placement and a
 * callback; the test then plays the SDK's part by firing loaded, displayed, clicked, reward and
 * hidden. The outcome is read from the SDK's recorded calls, the analytics events and the granted
 * count. concretePlacementType names the request in progress and is none when idle.
 */
#include "game/services/ADS.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/TaskType.h"
#include "game/services/Metrica.h"
#include "sdk/RecordingAnalyticsSink.h"
#include "sdk/RewardedVideoScripted.h"

namespace {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage.prefs = &prefs;
        storage.LoadPlayer("");
        auto* go = scene.CreateGameObject("Services");
        // Kept inactive while the fields are filled in, so that the service starts with its
        // storage, SDK and key in place once the object is activated.
        go->SetActive(false);
        go->AddComponent<game::Metrica>()->analyticsSink = analytics;
        ads = go->AddComponent<game::ADS>();
        ads->playerStorageSO = &storage;
        ads->sdk = &sdk;
        ads->sdk_key = "key-from-settings";
        go->SetActive(true);
        sdk.FireInitialized();
    }
    // Members are destroyed in reverse order, so the scene, declared first, would outlive the SDK
    // and the storage its components point to. Shutting it down here ends their work while both
    // still exist.
    void TearDown() override { scene.Shutdown(); }

    void Request(game::PlacementType p = game::PlacementType::rwd_x2_money) {
        game::ADS::ShowRewardedAction.Raise(p, [this] { ++granted; });
    }
    int Watch(const char* result) const {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == "video_ads_watch" && sdk::RecordingAnalyticsSink::Param(e, "result") == result) ++n;
        return n;
    }
    int Events(const char* name) const {
        int n = 0;
        for (const auto& e : analytics->events) n += e.name == name;
        return n;
    }
    // Gives -1 when there is no such task, which keeps that apart from a task with progress 0.
    int ViewingAdsProgress() {
        const game::PlayerTask* t = storage.GetConcreteTask(game::TaskType::ViewingAds);
        return t ? t->taskProgress : -1;
    }

    engine::Scene scene;
    engine::MemoryPrefsStore prefs;
    game::PlayerStorage storage;
    sdk::ScriptedRewardedVideo sdk;
    std::shared_ptr<sdk::RecordingAnalyticsSink> analytics = std::make_shared<sdk::RecordingAnalyticsSink>();
    game::ADS* ads = nullptr;
    int granted = 0;
};

TEST_F(AdsTest, StartsUpWithTheKeyAndLoadsOneVideo) {
    EXPECT_EQ(sdk.sdkKey, "key-from-settings");
    EXPECT_EQ(sdk.initializeCalls, 1);
    EXPECT_EQ(sdk.loadRequests.size(), 1u);
}

TEST_F(AdsTest, NothingLoadedRefusesTheRequest) {
    Request();
    EXPECT_TRUE(sdk.shows.empty());
    EXPECT_EQ(Events("video_ads_available"), 1);
    EXPECT_EQ(Events("video_ads_started"), 0);
    // A reward arriving with no request in progress must not reach the callback of the earlier
    // refusal.
    sdk.FireReward();
    EXPECT_EQ(granted, 0) << "the callback of a refused request is dropped";
}

TEST_F(AdsTest, SecondRequestForTheSamePlacementStartsNothing) {
    // Two videos are loaded, so the second request is turned down for its placement and not for
    // want of a video.
    sdk.FireLoaded();
    sdk.FireLoaded();
    Request();
    Request();
    EXPECT_EQ(sdk.shows.size(), 1u);
    EXPECT_EQ(Events("video_ads_started"), 1);
}

TEST_F(AdsTest, AnotherPlacementWhileOnePlaysIsAFreshRequest) {
    // Both rounds share one fixture, so the events are cleared and the number of shows is compared
    // with a count taken in the round.
    for (bool another : {false, true}) {
        SCOPED_TRACE(another ? "a second video loaded" : "no second video");
        analytics->events.clear();
        int first = 0, second = 0;
        sdk.FireLoaded();
        if (another) sdk.FireLoaded();
        game::ADS::ShowRewardedAction.Raise(game::PlacementType::rwd_x2_money, [&] { ++first; });
        sdk.FireDisplayed();
        const std::size_t shows = sdk.shows.size();
        game::ADS::ShowRewardedAction.Raise(game::PlacementType::rwd_skip_level, [&] { ++second; });
        // The first request leaves two events, availability and start, so index 2 is the answer to
        // the second request. Only with another video does a start follow, making four instead of
        // three.
        ASSERT_EQ(analytics->events.size(), another ? 4u : 3u);
        const auto& answer = analytics->events[2];
        EXPECT_EQ(answer.name, "video_ads_available");
        EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(answer, "result"), another ? "success" : "not_available");
        EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(answer, "placement"), "rwd_skip_level");
        EXPECT_EQ(sdk.shows.size(), shows + (another ? 1 : 0));
        EXPECT_EQ(ads->concretePlacementType,
                  another ? game::PlacementType::rwd_skip_level : game::PlacementType::rwd_x2_money);
        // The reward goes to the request in progress: the replacing one, or the first.
        sdk.FireReward();
        // Hiding ends the request: the watch report is the last event, and the placement returns
        // to none.
        sdk.FireHidden();
        EXPECT_EQ(first, another ? 0 : 1);
        EXPECT_EQ(second, another ? 1 : 0);
        EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(analytics->events.back(), "placement"),
                  another ? "rwd_skip_level" : "rwd_x2_money");
        EXPECT_EQ(ads->concretePlacementType, game::PlacementType::none);
    }
}

TEST_F(AdsTest, OneWatchReportPerVideoWhicheverCallbackComesFirst) {
    struct Case {
        const char* name;
        std::vector<int> order;  // 0 clicked, 1 reward, 2 hidden
        const char* reported;
        int granted;
    };
    // The report is settled by what came first: a click outranks the later reward, and a close
    // without either is canceled. A reward after the close still grants and advances the task, but
    // sends no second report.
    const Case cases[] = {
        {"watched", {1, 2}, "watched", 1},
        {"clicked then reward", {0, 1, 2}, "clicked", 1},
        {"closed early", {2}, "canceled", 0},
        {"reward after close", {2, 1}, "canceled", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->events.clear();
        granted = 0;
        // Progress carries over from case to case, so each one is measured from its own start.
        const int tasksBefore = ViewingAdsProgress();
        sdk.FireLoaded();
        Request();
        sdk.FireDisplayed();
        for (int step : c.order) {
            if (step == 0) sdk.FireClicked();
            if (step == 1) sdk.FireReward();
            if (step == 2) sdk.FireHidden();
        }
        EXPECT_EQ(Events("video_ads_watch"), 1);
        EXPECT_EQ(Watch(c.reported), 1);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(ViewingAdsProgress(), tasksBefore + c.granted);
        EXPECT_EQ(ads->concretePlacementType, game::PlacementType::none);
    }
}

TEST_F(AdsTest, FailedDisplayReturnsToIdleAndReloads) {
    sdk.FireLoaded();
    Request();
    // Counted after the request, so the one extra load can only come from the failed display.
    const std::size_t loads = sdk.loadRequests.size();
    sdk.FireDisplayFailed();
    EXPECT_EQ(ads->concretePlacementType, game::PlacementType::none);
    EXPECT_EQ(sdk.loadRequests.size(), loads + 1);
    EXPECT_EQ(Events("video_ads_watch"), 0);
    EXPECT_EQ(granted, 0);
}

TEST_F(AdsTest, LoadRetriesBackOffUpTo64Seconds) {
    // The delay doubles from 2 and stops at 64, reached with the sixth failure in a row.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (float delay : expected) {
        const std::size_t loads = sdk.loadRequests.size();
        sdk.FireLoadFailed();
        float waited = 0.f;
        // The limit of 100 seconds ends the loop if no retry ever comes; the check below then
        // fails instead of hanging.
        while (sdk.loadRequests.size() == loads && waited < 100.f) {
            scene.Step(0.25f);
            waited += 0.25f;
        }
        // Time advances in steps of 0.25, so a retry may be noticed up to one step late. The
        // tolerance is just above that.
        EXPECT_NEAR(waited, delay, 0.26f);
    }
    // Doubling alone would give 128 for attempt 7, so this checks the cap directly.
    EXPECT_FLOAT_EQ(game::ADS::RetryDelay(7), 64.f);
    sdk.FireLoaded();
    EXPECT_EQ(ads->interstitialRetryAttempt, 0) << "a load resets the back-off";
}

}  // namespace
