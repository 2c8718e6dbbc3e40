// What a player sees of a run, in the whole game played by the bot: the tutorial hint gives
// way to the result panel, a loss shows the hit, the dust of smashed walls never hangs
// between the camera and the hero, and the reduce-flashing choice outlives the program and
// changes no level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/FilePrefsStore.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/levels/ParticleController.h"
#include "game/player/CameraGuide.h"
#include "game/player/PlayerAnimator.h"
#include "game/profile/PlayerSave.h"
#include "support/ComposedGame.h"

namespace {

namespace fs = std::filesystem;
using composed::Game;

class RunLook : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("smashway-look-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A profile on that level of the first world, with no prompt to cover the result.
    void StartOnLevel(int level) {
        game::Player p;
        p.playerCurrentLevel = level;
        p.isRateUs = true;
        p.isGDRPUsed = true;
        engine::FilePrefsStore(dir / "prefs.json").SetString("_playerSave", game::PlayerSave::Write(p));
    }

    fs::path dir;
};

/// Past the start-up promo, on the main menu.
bool ToMenu(Game& g) {
    for (int i = 0; i < 60 * 10 && !g.Shown("MainPanel", "MainPanelContainer"); ++i) g.Frames(1);
    g.Frames(30);
    return g.Shown("MainPanel", "MainPanelContainer");
}

int OrderOf(Game& g, const char* canvas) {
    return g.ctx->scene.Find(canvas)->GetComponent<engine::Canvas>()->sortingOrder;
}

TEST_F(RunLook, TheHintGivesWayToTheLossAndTheHeroShowsTheHit) {
    StartOnLevel(2);
    Game g(dir);
    g.bot = std::make_unique<app::bot::Autoplay>(*g.ctx, app::bot::Autoplay::Settings{5, 1.f, false});
    g.bot->driver().resultPause = 1e9f;
    // The hint comes up before the first trap and lasts longer than the way to it.
    bool hinted = false;
    int frame = 0;
    for (; frame < 60 * 120 && !g.Shown("ResultPanel", "ResultPanelContainer"); ++frame) {
        g.Frames(1);
        hinted = hinted || g.Shown("JumpHintCanvas", "TapHint");
    }
    ASSERT_TRUE(g.Shown("ResultPanel", "ResultPanelContainer")) << "no loss within two minutes";
    ASSERT_TRUE(hinted) << "the run never showed the hint";
    ASSERT_EQ(g.TextOf("ResultPanel", "StatusBarText"), "You Lost!");
    for (int i = 0; i < 120; ++i) {
        EXPECT_FALSE(g.Shown("JumpHintCanvas", "TapHint")) << i << " frames into the result";
        g.Frames(1);
    }
    // Whatever else the hint canvas may show draws under every panel.
    for (const char* panels : {"ScreenCanvas", "OverlayCanvas"})
        EXPECT_LT(OrderOf(g, "JumpHintCanvas"), OrderOf(g, panels)) << panels;
    // The hero took the hit: the death pose from the moment the loss came.
    game::PlayerAnimator* hero = g.ctx->dependencyContainer->PlayerAnimator.Get();
    ASSERT_TRUE(hero && hero->animator);
    EXPECT_EQ(hero->animator->currentState(), "Die");
}

// The next run starts running, whatever pose the one before left the hero in on the result
// panel: he does not slide along the road in it until his first punch or jump.
TEST_F(RunLook, TheNextRunStartsRunningAfterALossAWinOrASkip) {
    struct Case {
        const char* name;
        int level;           // level 3 has traps to lose on, level 6 is won by the bot
        bool win;            // the bot jumps every trap, or none
        const char* button;  // the result panel's way to the next run
        const char* pose;    // the hero's state on the result panel
    };
    const Case cases[] = {
        {"loss, retry", 3, false, "RetryLevelButton", "Die"},
        {"loss, skip", 3, false, "SkipLevelButton", "Die"},
        {"win, next", 6, true, "NextLevelButton", "Win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        StartOnLevel(c.level);
        Game g(dir);
        ASSERT_TRUE(g.PlayToResult(c.win)) << "no result within 300 s";
        ASSERT_EQ(g.TextOf("ResultPanel", "StatusBarText"), c.win ? "Complete!" : "You Lost!");
        game::PlayerAnimator* hero = g.ctx->dependencyContainer->PlayerAnimator.Get();
        ASSERT_TRUE(hero && hero->animator);
        EXPECT_EQ(hero->animator->currentState(), c.pose);
        ASSERT_TRUE(g.WaitShown("ResultPanel", c.button));
        ASSERT_TRUE(g.Tap("ResultPanel", c.button));
        // The skip's video is watched to its end and closed by the bot; then the run starts.
        for (int i = 0; i < 60 * 30 && game::GameManager::GameState != game::GameState::InGame; ++i) g.Frames(1);
        ASSERT_EQ(game::GameManager::GameState, game::GameState::InGame) << "the next run did not start";
        g.Frames(1);  // the run pose is taken on the animator's next frame
        // Running from then on, until the first punch or jump takes over.
        for (int i = 0; i < 60 && !hero->IsJump() && !hero->IsPunching(); ++i) {
            if (hero->animator->currentState() != "Run") {
                ADD_FAILURE() << "the hero is in " << hero->animator->currentState() << " at frame " << i
                              << " of the run";
                break;
            }
            g.Frames(1);
        }
    }
}

TEST_F(RunLook, DustNeverHangsBetweenTheCameraAndTheHero) {
    // The bonus level: walls close together, fury, a dust cloud every few tenths of a second.
    StartOnLevel(6);
    Game g(dir);
    g.bot = std::make_unique<app::bot::Autoplay>(*g.ctx, app::bot::Autoplay::Settings{5, 0.f, false});
    g.bot->driver().resultPause = 1e9f;
    auto* dust = g.ctx->scene.Find("Particles")->GetComponent<game::ParticleController>();
    ASSERT_NE(dust, nullptr);
    game::DependencyContainer& refs = *g.ctx->dependencyContainer;
    int runFrames = 0, particles = 0, inTheWay = 0;
    bool ran = false;
    for (int i = 0; i < 60 * 120; ++i) {
        g.Frames(1);
        if (!g.bot->driver().inRun()) {
            if (ran) break;
            continue;
        }
        ran = true;
        ++runFrames;
        const glm::vec3 camera = refs.CameraGuide->MyCamera()->transform().position();
        const engine::Transform& model = refs.PlayerAnimator->animator->transform();
        const glm::vec3 hero = model.position() + glm::vec3(0.f, 0.8f * model.localScale.y, 0.f);
        const glm::vec3 sight = hero - camera;
        for (engine::ParticleSystem* cloud : {dust->smoke.Get(), dust->smokeFury.Get()})
            for (const auto& p : cloud->particles()) {
                ++particles;
                // On the line of sight, short of the hero's body, within his breadth and the puff's.
                const float t = glm::dot(p.position - camera, sight) / glm::dot(sight, sight);
                const float off = glm::length(p.position - camera - t * sight);
                const float breadth = 0.5f * model.localScale.x;
                const bool shortOfHim = t > 0.f && (1.f - t) * glm::length(sight) > breadth;
                if (shortOfHim && off < breadth + 0.5f * p.size) ++inTheWay;
            }
    }
    ASSERT_GT(runFrames, 600) << "the bonus level was not played";
    ASSERT_GT(particles, 1000) << "no dust to look at";
    EXPECT_EQ(inTheWay, 0) << "particle-frames between the camera and the hero, of " << particles;
}

TEST_F(RunLook, ReduceFlashingIsKeptBesideTheProfileAcrossARestart) {
    StartOnLevel(1);
    {
        Game g(dir);
        ASSERT_TRUE(ToMenu(g));
        EXPECT_FALSE(g.ctx->playerStorage->ReduceFlashing()) << "off unless asked for";
        ASSERT_TRUE(g.Tap("TopBar", "SettingsButton"));
        g.Frames(20);
        ASSERT_TRUE(g.Tap("TopBar", "ReduceFlashingToggle"));
        ASSERT_TRUE(g.Tap("TopBar", "SaveButton"));
        g.ctx->scene.ApplicationQuit();
    }
    engine::FilePrefsStore store(dir / "prefs.json");
    EXPECT_EQ(store.GetString("_reduceFlashing"), "1");
    // The profile's text is the same record, written the same way.
    const std::string saved = store.GetString("_playerSave");
    const auto reread = game::PlayerSave::Read(saved);
    ASSERT_TRUE(reread.Complete()) << reread.problem;
    EXPECT_EQ(game::PlayerSave::Write(*reread.player), saved);
    EXPECT_EQ(saved.find("lash"), std::string::npos);
    Game g(dir);
    ASSERT_TRUE(ToMenu(g));
    EXPECT_TRUE(g.ctx->playerStorage->ReduceFlashing());
    ASSERT_TRUE(g.Tap("TopBar", "SettingsButton"));
    g.Frames(20);
    EXPECT_TRUE(g.Find("TopBar", "ReduceFlashingToggle")->GetComponent<engine::Toggle>()->isOn());
}

}  // namespace

namespace {

// The flying icons' offsets and the counters' shakes are looks: with reduce flashing on, the
// pulses differ, and what the game draws for its levels and boxes must not.
TEST_F(RunLook, ReduceFlashingChangesNoLevel) {
    struct Played {
        std::vector<std::string> lines;
        std::uint32_t nextDraw = 0;
    };
    auto play = [&](bool calm, int level, std::uint64_t seed) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        StartOnLevel(level);
        engine::FilePrefsStore(dir / "prefs.json").SetString("_reduceFlashing", calm ? "1" : "0");
        Played out;
        Game g(dir, seed);
        EXPECT_EQ(g.ctx->playerStorage->ReduceFlashing(), calm);
        g.bot = std::make_unique<app::bot::Autoplay>(*g.ctx, app::bot::Autoplay::Settings{seed, 0.f, false});
        for (int i = 0; i < 60 * 240 && g.bot->driver().records().size() < 2; ++i) g.Frames(1);
        for (const auto& r : g.bot->driver().records()) out.lines.push_back(r.Json());
        engine::Random probe = g.ctx->scene.random();
        out.nextDraw = probe.NextUInt();
        return out;
    };
    // Two starts whose levels differed with the setting while the looks drew from the
    // levels' sequence.
    for (const auto& [level, seed] : {std::pair{2, std::uint64_t{1}}, std::pair{4, std::uint64_t{2}}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        const Played plain = play(false, level, seed);
        const Played calm = play(true, level, seed);
        ASSERT_EQ(plain.lines.size(), 2u) << "two levels were not played";
        EXPECT_EQ(calm.lines, plain.lines);
        EXPECT_EQ(calm.nextDraw, plain.nextDraw) << "the levels' random sequence moved with the setting";
    }
}

}  // namespace
