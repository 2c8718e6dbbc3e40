// A run paused through the screens as a player would: the pause button (never a jump), the
// still game while the window is up, the countdown before the run goes on, an application
// pause (focus loss, an iconified window, a hidden page) and the way back to the menu that
// asks first and then keeps nothing of the run. The whole game is composed headless; the run driver gets it
// through the start-up screens and presses play, the test does the rest through the pointer
// dispatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/bot/RunDriver.h"
#include "engine/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInput.h"
#include "game/audio/AudioSourceObject.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/run/PausePanelController.h"
#include "support/ComposedGame.h"

namespace {

namespace fs = std::filesystem;

class PauseTest : public composed::Test {
protected:
    void SetUp() override {
        dir =
            composed::FreshDir(std::string("pause-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Compose();
    }
    void TearDown() override {
        driver.reset();
        Release();
        fs::remove_all(dir);
    }
    void Compose() {
        driver.reset();
        ComposeWhole(dir, 5, true);
        driver = std::make_unique<app::bot::RunDriver>(*ctx);
        driver->onMenu = [this] { return !play; };
        ctx->scene.AddHook(engine::Scene::Phase::Input, [this] { driver->Tick(); });
    }

    /// What a finger at the element's centre would touch first.
    engine::GameObject* Under(const char* root, const char* name) const {
        return ctx->input.Raycast(Centre(root, name));
    }
    bool MenuUp() {
        auto up = [this] {
            return Shown("MainPanel", "MainPanelContainer") && !Shown("ConsentPanel", "ConsentContainer");
        };
        for (int i = 0; i < 60 * 30 && !up(); ++i) Frames(1);
        return up();
    }
    /// Presses play and plays on for the given seconds without a jump.
    bool IntoRun(float seconds) {
        play = true;
        for (int i = 0; i < 60 * 30 && !driver->inRun(); ++i) Frames(1);
        play = false;
        Frames(static_cast<int>(seconds * 60.f));
        return driver->inRun() && game::GameManager::GameState == game::GameState::InGame;
    }

    game::PausePanelController& pause() const {
        return *ctx->scene.Find("PausePanel")->GetComponent<game::PausePanelController>();
    }
    /// Plays on until the next destroyable wall fills the meter and fury starts.
    bool IntoFury() {
        game::Player& p = player();
        p.furyCurrentValue = p.furyTriggerValue - 1;
        for (int i = 0; i < 60 * 20 && !p.isFury && driver->inRun(); ++i) Frames(1);
        return p.isFury && Shown("GamePanel", "ActiveFury");
    }
    float FuryFill() const {
        return app::ui::FindChild(Find("GamePanel", "FuryBar"), "Fill")->GetComponent<engine::Image>()->fillAmount;
    }
    /// The pooled effect sources playing a clip of that sound, paused ones included.
    std::vector<engine::AudioSource*> Sounding(game::SoundType type) const {
        const game::SomeSound* row = ctx->soundEvent->FindSound(type);
        std::vector<engine::AudioSource*> found;
        for (const auto& o : ctx->scene.objects()) {
            auto* pooled = o->IsAlive() ? o->GetComponent<game::AudioSourceObject>() : nullptr;
            engine::AudioSource* src = pooled ? pooled->audioSource.Get() : nullptr;
            if (!src || !row || !(src->isPlaying() || src->isPaused())) continue;
            for (const auto& clip : row->audioClip)
                if (src->clip == clip) found.push_back(src);
        }
        return found;
    }
    float Distance() const { return ctx->dependencyContainer->PathFollower->DistanceTravelled(); }
    bool Jumping() const { return ctx->dependencyContainer->PlayerAnimator->IsJump(); }
    bool ClockStopped() const { return ctx->scene.time().paused; }

    fs::path dir;
    std::unique_ptr<app::bot::RunDriver> driver;
    bool play = false;
};

TEST_F(PauseTest, ThePauseButtonStopsTheRunWithoutAJumpAndResumeWaitsForTheCountdown) {
    ASSERT_TRUE(MenuUp());
    EXPECT_FALSE(Shown("GamePanel", "PauseButton"));
    ASSERT_TRUE(IntoRun(2.f));
    ASSERT_TRUE(Shown("GamePanel", "PauseButton"));
    ASSERT_FALSE(Jumping());
    // The finger lands on the button, not on the jump area around it.
    EXPECT_EQ(Under("GamePanel", "PauseButton"), Find("GamePanel", "PauseButton"));
    Press("GamePanel", "PauseButton");
    EXPECT_TRUE(pause().IsPaused());
    EXPECT_TRUE(Shown("PausePanel", "PauseContainer"));
    EXPECT_FALSE(Jumping()) << "the tap on the pause button jumped";
    EXPECT_TRUE(ClockStopped());

    const engine::Transform& hero = ctx->scene.Find("Hero")->transform();
    const engine::Transform& camera = ctx->scene.Find("Main Camera")->transform();
    const float distance = Distance();
    const glm::vec3 heroAt = hero.position(), cameraAt = camera.position();
    const double gameTime = ctx->scene.time().time, realTime = ctx->scene.time().unscaledTime;
    const int coins = ctx->playerStorage->ConcretePlayer().currency.SoftTmp();
    int moved = 0;
    for (int i = 0; i < 600; ++i) {
        // A tap where the jump area is reaches the pause window instead.
        if (i == 300) Press("GamePanel", "JumpArea");
        Frames(1);
        if (Distance() != distance) ++moved;
    }
    EXPECT_EQ(moved, 0) << "the hero moved on " << moved << " of 600 paused frames";
    EXPECT_FALSE(Jumping());
    EXPECT_EQ(hero.position(), heroAt);
    EXPECT_EQ(camera.position(), cameraAt);
    EXPECT_EQ(ctx->scene.time().time, gameTime);
    EXPECT_EQ(ctx->playerStorage->ConcretePlayer().currency.SoftTmp(), coins);
    EXPECT_NEAR(ctx->scene.time().unscaledTime - realTime, 10.0, 0.1);

    Press("PausePanel", "ResumeButton");
    EXPECT_FALSE(Shown("PausePanel", "PauseWindow"));
    std::set<std::string> counted;
    auto* count = Find("PausePanel", "CountdownText")->GetComponent<engine::Text>();
    int framesToGo = 0;
    moved = 0;
    for (; framesToGo < 60 * 5 && ClockStopped(); ++framesToGo) {
        if (count->isActiveAndEnabled()) counted.insert(count->text);
        if (Distance() != distance) ++moved;
        Frames(1);
    }
    EXPECT_EQ(moved, 0) << "the run went on during the countdown";
    EXPECT_EQ(counted, (std::set<std::string>{"3", "2", "1"}));
    EXPECT_NEAR(framesToGo / 60.f, 3.f, 0.05f);
    EXPECT_FALSE(Shown("PausePanel", "PauseContainer"));
    EXPECT_FALSE(pause().IsPaused());
    Frames(30);
    EXPECT_GT(Distance(), distance + 1.f);
    // The same tap on the jump area jumps once the run goes on.
    Press("GamePanel", "JumpArea");
    EXPECT_TRUE(Jumping());
}

TEST_F(PauseTest, AnApplicationPauseStopsARunButLeavesTheMenuAlone) {
    // What focus loss, an iconified window and a hidden page become (the input bridge's and
    // the page's application pause).
    ASSERT_TRUE(MenuUp());
    ctx->scene.ApplicationPause(true);
    Frames(2);
    EXPECT_FALSE(pause().IsPaused());
    EXPECT_FALSE(Shown("PausePanel", "PauseContainer"));
    EXPECT_FALSE(ClockStopped());
    ctx->scene.ApplicationPause(false);

    ASSERT_TRUE(IntoRun(1.f));
    ctx->scene.ApplicationPause(true);
    EXPECT_TRUE(pause().IsPaused());
    EXPECT_TRUE(ClockStopped());
    const float distance = Distance();
    ctx->scene.ApplicationPause(false);  // back: the window waits for the player
    Frames(120);
    EXPECT_TRUE(Shown("PausePanel", "PauseWindow"));
    EXPECT_EQ(Distance(), distance);

    // Losing the game again during the countdown stops it and brings the window back.
    Press("PausePanel", "ResumeButton");
    Frames(60);
    ASSERT_TRUE(pause().IsCountingDown());
    ctx->scene.ApplicationPause(true);
    EXPECT_FALSE(pause().IsCountingDown());
    Frames(60 * 4);
    EXPECT_TRUE(pause().IsPaused());
    EXPECT_TRUE(Shown("PausePanel", "PauseWindow"));
    EXPECT_FALSE(Shown("PausePanel", "CountdownText"));
    EXPECT_EQ(Distance(), distance);
}

TEST_F(PauseTest, TheSwitchesOnThePauseWindowAreTheProfileSettings) {
    ASSERT_TRUE(MenuUp());
    game::Player& p = ctx->playerStorage->ConcretePlayer();
    p.isSoundOn = false;  // as the settings window saved it
    ASSERT_TRUE(IntoRun(1.f));
    Press("GamePanel", "PauseButton");
    auto toggle = [&](const char* name) { return Find("PausePanel", name)->GetComponent<engine::Toggle>(); };
    EXPECT_TRUE(toggle("MusicToggle")->isOn());
    EXPECT_FALSE(toggle("SoundToggle")->isOn());
    EXPECT_TRUE(toggle("VibrationToggle")->isOn());
    auto* music = ctx->scene.Find("Music")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    Press("PausePanel", "MusicToggle");
    Press("PausePanel", "VibrationToggle");
    EXPECT_FALSE(p.isMusicOn);
    EXPECT_FALSE(p.isVibrationcOn);
    EXPECT_FALSE(p.isSoundOn);
    // The music stops at once, though no physics step runs while paused.
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(PauseTest, MenuAsksBeforeItThrowsTheRunAwayAndStayKeepsTheRun) {
    ASSERT_TRUE(MenuUp());
    ASSERT_TRUE(IntoRun(4.f));
    const game::Player& p = ctx->playerStorage->ConcretePlayer();
    const int coins = p.currency.SoftTmp();
    ASSERT_GT(coins, 0) << "the run collected no coins";
    std::vector<int> tasks;
    for (const auto& t : p.playerTasks) tasks.push_back(t.taskProgress);
    auto tasksNow = [&] {
        std::vector<int> v;
        for (const auto& t : p.playerTasks) v.push_back(t.taskProgress);
        return v;
    };

    Press("GamePanel", "PauseButton");
    const float distance = Distance();
    Press("PausePanel", "LeaveRunButton");
    EXPECT_TRUE(pause().IsAskingToLeave());
    EXPECT_TRUE(Shown("PausePanel", "LeaveRunWindow"));
    EXPECT_FALSE(Shown("PausePanel", "PauseWindow")) << "the question stands in place of the pause window";
    EXPECT_EQ(TextOf("PausePanel", "LeaveRunTitle"), "Leave the run?");
    // Asking keeps the run standing, through an application pause too.
    EXPECT_EQ(game::GameManager::GameState, game::GameState::InGame);
    EXPECT_TRUE(ClockStopped());
    ctx->scene.ApplicationPause(true);
    ctx->scene.ApplicationPause(false);
    Frames(120);
    EXPECT_TRUE(pause().IsAskingToLeave());
    EXPECT_EQ(Distance(), distance);
    EXPECT_EQ(p.currency.SoftTmp(), coins);

    // Stay: back on the pause window with the run as it was.
    Press("PausePanel", "LeaveRunBackButton");
    EXPECT_FALSE(pause().IsAskingToLeave());
    EXPECT_FALSE(Shown("PausePanel", "LeaveRunWindow"));
    EXPECT_TRUE(Shown("PausePanel", "PauseWindow"));
    EXPECT_TRUE(pause().IsPaused());
    EXPECT_EQ(game::GameManager::GameState, game::GameState::InGame);
    EXPECT_EQ(p.currency.SoftTmp(), coins);
    EXPECT_EQ(tasksNow(), tasks);
    EXPECT_EQ(Distance(), distance);
    EXPECT_TRUE(driver->records().empty());

    // Asked again, the question comes back; resume from the pause window plays on.
    Press("PausePanel", "LeaveRunButton");
    EXPECT_TRUE(pause().IsAskingToLeave());
    Press("PausePanel", "LeaveRunBackButton");
    Press("PausePanel", "ResumeButton");
    Frames(60 * 4);
    EXPECT_FALSE(pause().IsPaused());
    EXPECT_GT(Distance(), distance + 1.f);
    EXPECT_GE(p.currency.SoftTmp(), coins);
}

TEST_F(PauseTest, MenuFromThePauseWindowKeepsNothingOfTheRun) {
    ASSERT_TRUE(MenuUp());
    struct Kept {
        int world, level, soft, hard, keys, wins, exp;
        std::vector<int> tasks;
        bool operator==(const Kept&) const = default;
    };
    auto kept = [this] {
        const game::Player& p = ctx->playerStorage->ConcretePlayer();
        Kept k{static_cast<int>(p.worldType), p.playerCurrentLevel, p.currency._soft, p.currency._hard,
               p.currency.collectedKey,       p.playerWinsAmount,   p.playerExp,      {}};
        for (const auto& t : p.playerTasks) k.tasks.push_back(t.taskProgress);
        return k;
    };
    const Kept before = kept();
    ASSERT_TRUE(IntoRun(4.f));
    ASSERT_GT(ctx->playerStorage->ConcretePlayer().currency.SoftTmp(), 0) << "the run collected no coins";
    ASSERT_NE(kept().tasks, before.tasks) << "the run made no task progress";
    const std::size_t eventsBefore = analytics->events.size();

    Press("GamePanel", "PauseButton");
    Press("PausePanel", "LeaveRunButton");
    Press("PausePanel", "LeaveRunConfirmButton");
    EXPECT_EQ(game::GameManager::GameState, game::GameState::InMenu);
    EXPECT_FALSE(ClockStopped());
    EXPECT_FALSE(Shown("PausePanel", "PauseContainer"));
    ASSERT_TRUE(MenuUp());
    EXPECT_FALSE(Shown("ResultPanel", "ResultPanelContainer"));
    EXPECT_FALSE(driver->inRun());
    EXPECT_TRUE(driver->records().empty());
    EXPECT_EQ(Distance(), 0.f) << "the hero is back at the start";
    EXPECT_EQ(ctx->playerStorage->ConcretePlayer().currency.SoftTmp(), 0);
    EXPECT_TRUE(kept() == before);
    for (std::size_t i = eventsBefore; i < analytics->events.size(); ++i)
        ADD_FAILURE() << "leaving the run reported " << analytics->events[i].name;

    // The same on the next start, from what the store holds.
    ctx->scene.ApplicationQuit();
    Compose();
    ASSERT_TRUE(MenuUp());
    EXPECT_TRUE(kept() == before);
    EXPECT_EQ(ctx->playerStorage->ConcretePlayer().currency.SoftTmp(), 0);
    // And the next run plays as any other.
    ASSERT_TRUE(IntoRun(1.f));
    EXPECT_GT(Distance(), 1.f);
}

TEST_F(PauseTest, AFuryLeftForTheMenuShowsNothingOfItInTheNextRun) {
    ASSERT_TRUE(MenuUp());
    ASSERT_TRUE(IntoRun(0.5f));
    ASSERT_TRUE(IntoFury());
    Frames(30);
    ASSERT_LT(FuryFill(), 0.99f) << "the bar drains in fury";
    Press("GamePanel", "PauseButton");
    // Where the MENU button ends, whatever stands between (a question, a confirmation).
    pause().LeaveRun();
    ASSERT_TRUE(MenuUp());
    ASSERT_TRUE(IntoRun(0.f));
    ASSERT_FALSE(player().isFury);
    float last = FuryFill();
    EXPECT_EQ(last, 0.f) << "the bar starts the run empty";
    for (int i = 0; i < 60 * 3 && !player().isFury; ++i) {
        Frames(1);
        ASSERT_FALSE(Shown("GamePanel", "ActiveFury")) << "\"FURY!\" shown at frame " << i << " of the new run";
        ASSERT_GE(FuryFill(), last) << "the bar drained at frame " << i << " of the new run";
        last = FuryFill();
    }
}

TEST_F(PauseTest, TheRunsSoundsHoldWhilePausedAndGoOnAfterTheCountdown) {
    ASSERT_TRUE(MenuUp());
    ASSERT_TRUE(IntoRun(0.5f));
    ASSERT_TRUE(IntoFury());
    const std::vector<engine::AudioSource*> loops = Sounding(game::SoundType::FuryActive);
    ASSERT_EQ(loops.size(), 1u);
    engine::AudioSource* fury = loops.front();
    ASSERT_TRUE(fury->isPlaying());
    ASSERT_TRUE(fury->loop);

    Press("GamePanel", "PauseButton");
    ASSERT_TRUE(pause().IsPaused());
    const std::vector<engine::AudioSource*> clicks = Sounding(game::SoundType::ButtonClick);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(clicks.front()->isPlaying()) << "the pause button's click was held too";
    const float at = fury->time();
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        ASSERT_FALSE(fury->isPlaying()) << "the fury sound plays on at paused frame " << i;
        ASSERT_TRUE(fury->isPaused()) << "the fury sound was dropped at paused frame " << i;
    }
    EXPECT_EQ(fury->time(), at);
    // The window's own clicks sound while the run holds its sounds.
    Frames(60);
    ASSERT_TRUE(Sounding(game::SoundType::ButtonClick).empty());
    Press("PausePanel", "VibrationToggle");
    for (engine::AudioSource* click : Sounding(game::SoundType::ButtonClick)) EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(Sounding(game::SoundType::ButtonClick).size(), 1u);

    Press("PausePanel", "ResumeButton");
    int held = 0;
    for (int i = 0; i < 60 * 5 && ClockStopped(); ++i) {
        if (!fury->isPlaying()) ++held;
        Frames(1);
    }
    EXPECT_FALSE(ClockStopped());
    EXPECT_GE(held, 170) << "the fury sound came back before the countdown ended";
    EXPECT_TRUE(fury->isPlaying()) << "the fury sound did not go on with the run";
    EXPECT_NEAR(fury->time(), at, 0.1f) << "it goes on where it stood";
    ASSERT_TRUE(player().isFury);
}

}  // namespace
