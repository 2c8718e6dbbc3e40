// The hero as the renderer poses him when a tap jumps: the model root's transform (the jump's
// arc) plus the pose of his animator's state (the run's bounce), in the whole composed game,
// headless. A jump taken at any point of the run's bounce goes up from the first frame, and
// the body comes back into the bounce without a step after a landing or a punch. Each tap is
// made on the open road at the start of a run, before the first wall.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/RunDriver.h"
#include "engine/Animator.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/ui/run/PausePanelController.h"
#include "render/Pose.h"
#include "support/ComposedGame.h"

namespace {

namespace fs = std::filesystem;

class JumpPose : public composed::Test {
protected:
    void SetUp() override {
        dir = composed::FreshDir("jump-pose");
        ComposeWhole(dir, 5);
        driver = std::make_unique<app::bot::RunDriver>(*ctx);
        driver->onMenu = [this] { return !play; };
        ctx->scene.AddHook(engine::Scene::Phase::Input, [this] { driver->Tick(); });
    }
    void TearDown() override {
        driver.reset();
        Release();
        fs::remove_all(dir);
    }
    bool MenuUp() {
        for (int i = 0; i < 60 * 30 && !Shown("MainPanel", "MainPanelContainer"); ++i) Frames(1);
        return Shown("MainPanel", "MainPanelContainer");
    }
    bool IntoRun() {
        if (!MenuUp()) return false;
        play = true;
        for (int i = 0; i < 60 * 30 && !driver->inRun(); ++i) Frames(1);
        play = false;
        return driver->inRun() && game::GameManager::GameState == game::GameState::InGame;
    }
    game::PlayerAnimator& hero() const { return *ctx->dependencyContainer->PlayerAnimator.Get(); }
    const engine::Animator& animator() const { return *hero().animator.Get(); }
    /// Height of the model root as drawn, over the hero's own place.
    float ShownHeight() const {
        const engine::Animator& an = animator();
        const render::PartPose pose = render::HeroPose("", an, render::MotionOfState(an.currentState()),
                                                       render::MotionOfState(an.previousState()));
        return hero().skinContainer->transform().localPosition.y + pose.offset.y;
    }

    fs::path dir;
    std::unique_ptr<app::bot::RunDriver> driver;
    bool play = false;
};

TEST_F(JumpPose, ATapAtAnyPointOfTheRunsBounceRisesFromTheFirstFrame) {
    const float frame = composed::kDt;
    // Points of the run cycle: the bounce (twice a cycle) at its top, on its way, at its foot.
    const float phases[] = {0.f, 0.06f, 0.125f, 0.19f, 0.25f, 0.4f, 0.5f};
    for (const float phase : phases) {
        SCOPED_TRACE("tap at run phase " + std::to_string(phase));
        ASSERT_TRUE(IntoRun());
        ASSERT_TRUE(hero().animator);
        // On the ground and running, at the first frame past the phase.
        bool ready = false;
        for (int i = 0; i < 60 * 5 && !ready; ++i) {
            Frames(1);
            const float t = animator().normalizedTime();
            const float step = frame / animator().CurrentClipLength();
            // Past the run's first quarter cycle, where its bounce is blended in.
            ready = !hero().IsJump() && animator().currentState() == "Run" && t >= 0.25f &&
                    t - std::floor(t) >= phase && t - std::floor(t) < phase + step;
        }
        ASSERT_TRUE(ready);
        ASSERT_LT(ctx->dependencyContainer->PathFollower->DistanceTravelled(), 5.f) << "the walls begin";
        const float takeOff = ShownHeight();
        Press("GamePanel", "JumpArea");
        ASSERT_TRUE(hero().IsJump());
        // Up to the arc's top (the ease-in sine peaks past half the jump's time).
        const int rising = static_cast<int>(0.6f * hero().jumpDuration / frame);
        float last = takeOff;
        for (int k = 1; k <= rising; ++k) {
            const float h = ShownHeight();
            ASSERT_GT(h, last) << "the body does not rise at frame " << k << " after the tap (" << h << " after "
                               << last << ", take-off " << takeOff << ")";
            // The arc is the jump's own: the model root follows the tween alone.
            EXPECT_NEAR(hero().skinContainer->transform().localPosition.y,
                        game::PlayerAnimator::JumpArcHeight(static_cast<float>(k) * frame / hero().jumpDuration,
                                                            hero().jumpHeight),
                        1e-4f)
                << "frame " << k;
            last = h;
            Frames(1);
        }
        EXPECT_GT(last, takeOff + 0.9f * hero().jumpHeight);
        for (int i = 0; i < 60 * 2 && hero().IsJump(); ++i) Frames(1);
        ASSERT_FALSE(hero().IsJump());
        EXPECT_EQ(hero().skinContainer->transform().localPosition.y, 0.f) << "landed on the road";
        ASSERT_EQ(game::GameManager::GameState, game::GameState::InGame);
        Press("GamePanel", "PauseButton");
        ctx->scene.Find("PausePanel")->GetComponent<game::PausePanelController>()->LeaveRun();
    }
}

// Heights the body is shown at, frame by frame, from the frame the hero touches down after
// a jump or the frame a punch starts, until half a second after it is running again.
TEST_F(JumpPose, TheBodyComesDownFromAJumpAndOutOfAPunchWithoutAStep) {
    // The run's bounce itself moves the body by up to 0.016 a frame (the quickest hero's).
    constexpr float kStep = 0.025f;
    ASSERT_TRUE(IntoRun());
    ASSERT_TRUE(hero().animator);
    auto follow = [&](const char* what, float from) {
        float last = from;
        int running = 0;
        for (int k = 1; running < 30 && k < 120; ++k) {
            Frames(1);
            const float h = ShownHeight();
            EXPECT_LE(std::fabs(h - last), kStep) << what << ": the body steps from " << last << " to " << h
                                                  << " at frame " << k << " (" << animator().currentState() << ")";
            last = h;
            if (animator().currentState() == "Run") ++running;
        }
        EXPECT_EQ(running, 30) << what << ": not running again";
    };
    // Landing: from the frame the jump's arc is back on the road.
    for (int i = 0; i < 30; ++i) Frames(1);
    Press("GamePanel", "JumpArea");
    ASSERT_TRUE(hero().IsJump());
    for (int i = 0; i < 120 && hero().IsJumpMoving(); ++i) Frames(1);
    ASSERT_FALSE(hero().IsJumpMoving());
    EXPECT_EQ(hero().skinContainer->transform().localPosition.y, 0.f);
    EXPECT_LE(ShownHeight(), kStep) << "the body stops short of the road";
    follow("landing", ShownHeight());
    // A punch: from the frame before it starts, at whatever point of the bounce the wall comes.
    float before = ShownHeight();
    for (int i = 0; i < 60 * 20 && !hero().IsPunching(); ++i) {
        before = ShownHeight();
        Frames(1);
        ASSERT_EQ(game::GameManager::GameState, game::GameState::InGame) << "the run ended before a punch";
    }
    ASSERT_TRUE(hero().IsPunching());
    follow("punch", before);
}

}  // namespace
