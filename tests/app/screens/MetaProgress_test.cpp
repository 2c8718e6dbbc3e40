// What a run and the start-up screens leave in the profile, through the whole game: the
// tasks count what a run paid, the menu's task icon follows them, the consent answer and the
// offline coins outlive a restart. Composed headless on a profile folder, played by the bot
// and pressed through the pointer dispatch.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "game/core/Observer.h"
#include "game/profile/JsonDateTime.h"
#include "game/profile/SkinStorage.h"
#include "game/profile/TaskType.h"
#include "game/ui/meta/TaskViewer.h"
#include "game/ui/meta/TasksPanelController.h"
#include "support/ComposedGame.h"
#include "support/EventRecorder.h"

namespace {

using composed::Game;
using game::TaskType;
namespace fs = std::filesystem;

int Progress(Game& g, TaskType t) { return g.ctx->playerStorage->GetConcreteTask(t)->taskProgress; }

// "x110" -> 110.
int Amount(const std::string& text) { return text.size() > 1 && text[0] == 'x' ? std::stoi(text.substr(1)) : -1; }

class MetaProgress : public ::testing::Test {
protected:
    void SetUp() override { dir = composed::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { fs::remove_all(dir); }
    /// A profile past the start-up questions: terms accepted, rated.
    static game::Player Settled() {
        game::Player p;
        p.isGDRPUsed = true;
        p.isRateUs = true;
        return p;
    }
    /// Waits for the menu with nothing over it.
    static bool MenuUp(Game& g) {
        for (int i = 0; i < 60 * 10; ++i) {
            if (g.Shown("MainPanel", "MainPanelContainer") && !g.Shown("PromoPanel", "PromoContainer")) return true;
            g.Frames(1);
        }
        return false;
    }
    fs::path dir;
};

TEST_F(MetaProgress, TasksCountWhatTheRunPaidAndKeepItAfterARestart) {
    // Level 3 has coins and traps; with a fury meter two walls short of full, fury smashes
    // the first traps (two coins each) and, as the bot never jumps, the run is lost on the
    // first trap after it.
    game::Player p = Settled();
    p.playerCurrentLevel = 3;
    composed::WriteProfile(dir, p);
    int collect = 0, destroy = 0;
    {
        Game g(dir);
        g.Frames(1);
        testing_support::EventRecorder rec;
        rec.Watch(game::Observer::CoinPickUp, "coin");
        rec.Watch(game::Observer::DestroyabelWallDestroyed, "wall");
        rec.Watch(game::Observer::UndestroyabelWallDestroyed, "trap");
        // The meter empties as the run starts; it is filled after that.
        game::Observer::StartLvl.Subscribe(this, 1,
                                           [&g] { g.player().furyCurrentValue = g.player().furyTriggerValue - 2; });
        ASSERT_TRUE(g.PlayToResult(false));
        game::Observer::StartLvl.Unsubscribe(this, 1);
        EXPECT_GT(rec.Count("coin"), 0);
        EXPECT_GT(rec.Count("wall"), 0);
        EXPECT_GT(rec.Count("trap"), 0) << "fury met no trap";
        collect = Progress(g, TaskType::Collect);
        destroy = Progress(g, TaskType::Destroy);
        EXPECT_EQ(collect, rec.Count("coin") + rec.Count("wall") + 2 * rec.Count("trap"));
        EXPECT_EQ(destroy, rec.Count("wall") + rec.Count("trap"));
        EXPECT_EQ(collect, Amount(g.TextOf("ResultPanel", "SoftCoins"))) << "the task counts the coins the run earned";
        EXPECT_EQ(Progress(g, TaskType::GetHero), 0);
        EXPECT_EQ(Progress(g, TaskType::ViewingAds), 0);
        g.ctx->scene.ApplicationQuit();
    }
    Game g(dir);
    g.Frames(1);
    EXPECT_EQ(Progress(g, TaskType::Collect), collect);
    EXPECT_EQ(Progress(g, TaskType::Destroy), destroy);
}

TEST_F(MetaProgress, TheHeroOfferCountsForTheGetHeroTaskOnlyWithItsHero) {
    for (bool target : {true, false}) {
        SCOPED_TRACE(target ? "the task's hero" : "another hero");
        fs::remove_all(dir);
        fs::create_directories(dir);
        game::Player p = Settled();
        p.playerExp = 900;  // this win fills the bar: the result offers a hero
        composed::WriteProfile(dir, p);
        Game g(dir);
        g.Frames(1);
        const game::HeroType wanted = g.ctx->playerStorage->GetConcreteTask(TaskType::GetHero)->heroType;
        ASSERT_NE(wanted, game::HeroType::None);
        ASSERT_TRUE(g.PlayToResult(true));
        ASSERT_TRUE(g.WaitShown("ResultPanel", "RewardContainer"));
        if (target) {
            g.player().currentHeroInProgress = wanted;
        } else if (g.player().CurrentHeroInProgress() == wanted) {
            // Any other hero the offer could be.
            for (const auto& h : g.ctx->skinStorage->Heroes())
                if (h.heroType != wanted && !g.player().GetPalyerHeroByType(h.heroType)) {
                    g.player().currentHeroInProgress = h.heroType;
                    break;
                }
        }
        const game::HeroType offered = g.player().CurrentHeroInProgress();
        ASSERT_EQ(offered == wanted, target);
        ASSERT_TRUE(g.Tap("ResultPanel", "GetRewardButton"));
        // The bot watches the house video to its end and closes it.
        ASSERT_TRUE(g.WaitShown("HouseVideo", "HouseVideoClose"));
        for (int i = 0; i < 60 * 20 && g.Shown("HouseVideo", "HouseVideoClose"); ++i) g.Frames(1);
        ASSERT_FALSE(g.Shown("HouseVideo", "HouseVideoClose"));
        ASSERT_NE(g.player().GetPalyerHeroByType(offered), nullptr);
        EXPECT_EQ(Progress(g, TaskType::GetHero), target ? 1 : 0);
        EXPECT_EQ(Progress(g, TaskType::ViewingAds), 1);
    }
}

TEST_F(MetaProgress, TheMenusTaskIconLightsAfterARunAndGoesOutOnceClaimed) {
    composed::WriteProfile(dir, Settled());
    Game g(dir);
    ASSERT_TRUE(MenuUp(g));
    EXPECT_FALSE(g.Shown("MainPanel", "TaskAttention"));
    ASSERT_TRUE(g.PlayToResult(true));
    ASSERT_TRUE(g.WaitShown("ResultPanel", "BackButton"));
    ASSERT_TRUE(g.Tap("ResultPanel", "BackButton"));
    g.bot->Stop();
    ASSERT_TRUE(MenuUp(g));
    ASSERT_TRUE(g.ctx->playerStorage->IsReadyTask()) << "level 1 pays more than the first targets";
    EXPECT_TRUE(g.Shown("MainPanel", "TaskAttention"));

    ASSERT_TRUE(g.Tap("MainPanel", "TaskButton"));
    g.Seconds(1.f);
    auto* panel = g.ctx->scene.Find("TasksPanel")->GetComponent<game::TasksPanelController>();
    for (int round = 0; round < 10 && g.ctx->playerStorage->IsReadyTask(); ++round)
        for (auto& v : panel->taskViewers)
            if (v && v->getRewardButton->interactable) {
                g.ctx->input.TapElement(*app::ui::RectOf(v->getRewardButton->gameObject()));
                g.Seconds(0.5f);
            }
    ASSERT_FALSE(g.ctx->playerStorage->IsReadyTask());
    ASSERT_TRUE(g.Tap("TasksPanel", "TasksCloseButton"));
    ASSERT_TRUE(MenuUp(g));
    EXPECT_FALSE(g.Shown("MainPanel", "TaskAttention"));
}

TEST_F(MetaProgress, TheConsentAnswerOutlivesARestart) {
    // Not answered: asked again at the next start. Accepted: never again, also when the game
    // is killed right after (only what the store held then survives).
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed after the answer" : "closed after the answer");
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            Game g(dir);
            ASSERT_TRUE(g.WaitShown("ConsentPanel", "ConsentContainer"));
            g.ctx->scene.ApplicationQuit();
        }
        {
            Game g(dir);
            ASSERT_TRUE(g.WaitShown("ConsentPanel", "ConsentContainer")) << "unanswered, it is asked again";
            ASSERT_TRUE(g.Tap("ConsentPanel", "AcceptButton"));
            g.Seconds(0.5f);
            EXPECT_FALSE(g.Shown("ConsentPanel", "ConsentContainer"));
            if (kill) {
                const std::string stored = composed::ReadFile(dir / "prefs.json");
                g.ctx.reset();
                composed::WriteFile(dir / "prefs.json", stored);
            } else {
                g.ctx->scene.ApplicationQuit();
            }
        }
        Game g(dir);
        ASSERT_TRUE(MenuUp(g));
        g.Seconds(1.f);
        EXPECT_TRUE(g.player().isGDRPUsed);
        EXPECT_FALSE(g.Shown("ConsentPanel", "ConsentContainer")) << "accepted before the restart";
    }
}

TEST_F(MetaProgress, ThePromoHandsOverToTheOfflineCoinsOverTheMenu) {
    constexpr std::int64_t kSecond = game::JsonDateTime::TicksPerSecond;
    const std::int64_t now = game::JsonDateTime::UnixEpochTicks + 1767225600LL * kSecond;
    struct Case {
        const char* name;
        std::int64_t away;  // seconds since the last save; 0: never saved
        bool offline;       // the offline panel comes up over the menu
    };
    const Case cases[] = {{"two hours away", 2 * 3600 + 5 * 60 + 3, true}, {"just now", 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::Player p = Settled();
        p.currency._soft = 7;
        p.timeLastSession.value = now - c.away * kSecond;
        composed::WriteProfile(dir, p);
        Game g(dir);
        g.ctx->playerStorage->utcNow = [now] { return now; };
        g.Frames(2);
        const int waiting = g.player().currency.moneyForAllTime;
        EXPECT_EQ(waiting > 0, c.offline);
        ASSERT_TRUE(g.Shown("PromoPanel", "PromoContainer"));
        EXPECT_FALSE(g.Shown("OfflineRewardPanel", "OfflineContainer")) << "not before the loading bar is full";
        ASSERT_TRUE(MenuUp(g));
        g.Frames(2);
        EXPECT_EQ(g.Shown("OfflineRewardPanel", "OfflineContainer"), c.offline);
        EXPECT_TRUE(g.Shown("MainPanel", "MainPanelContainer")) << "the offline panel goes over the menu";
        EXPECT_EQ(g.player().currency._soft, 7 + waiting);
        EXPECT_EQ(g.player().currency.moneyForAllTime, 0);
        if (!c.offline) continue;
        EXPECT_EQ(g.TextOf("OfflineRewardPanel", "Value"), "x" + std::to_string(waiting));
        EXPECT_EQ(g.TextOf("OfflineRewardPanel", "InfoText"), "You be in offline 2h 5m 3s");
        ASSERT_TRUE(g.Tap("OfflineRewardPanel", "GetRewardButton"));
        EXPECT_FALSE(g.Shown("OfflineRewardPanel", "OfflineContainer"));
        EXPECT_TRUE(g.Shown("MainPanel", "MainPanelContainer"));
        EXPECT_EQ(g.player().currency._soft, 7 + waiting) << "closing pays nothing more";
    }
}

}  // namespace
