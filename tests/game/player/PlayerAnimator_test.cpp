/*
 * Checks the hero's jump, punch, fury and death states, mostly during a run played frame by frame.
 * A jump raises only the local height of the model, so the tests read the arc there, while the
 * follower supplies speed and distance. Two tests pass a new Animator through OnModelChanged to
 * control its multipliers or read its blend values. SetDefaults is raised between attempts to
 * clear a jump or a death, so that one case does not decide the next.
 */
#include "game/player/PlayerAnimator.h"

#include "PlayerFixture.h"
#include "support/EventRecorder.h"

namespace player_test {
namespace {

using game::WallType;

class PlayerAnimatorTest : public RunFixture {};

TEST_F(PlayerAnimatorTest, JumpIsRefusedDuringAJumpTheHundredMillisecondsAfterLandingAndFury) {
    AddWall(140.f, WallType::Destroyable);
    StartRun();
    animator->JumpTrigger();
    ASSERT_TRUE(animator->IsJump());
    Frames(10);
    // Ten frames in, the arc is still rising. Had the second trigger restarted it, the next frame
    // would be near the ground and not above this height.
    const float midAir = model->transform().localPosition.y;
    EXPECT_GT(midAir, 0.f);
    animator->JumpTrigger();  // refused: the arc goes on
    Frames(1);
    EXPECT_GT(model->transform().localPosition.y, midAir);

    while (animator->IsJumpMoving()) Frames(1);
    EXPECT_FLOAT_EQ(model->transform().localPosition.y, 0.f) << "landed";
    EXPECT_TRUE(animator->IsJump()) << "still counts as jumping just after the landing";
    animator->JumpTrigger();
    EXPECT_FALSE(animator->IsJumpMoving());
    // Seven frames at 60 fps are about 117 ms.
    Frames(7);  // past 100 ms
    EXPECT_FALSE(animator->IsJump());
    animator->JumpTrigger();
    EXPECT_TRUE(animator->IsJump());

    // Clears the jump just started, so that the refusal below can come from fury alone.
    game::Observer::SetDefaults.Raise();
    P().isFury = true;
    animator->JumpTrigger();
    EXPECT_FALSE(animator->IsJump());
}

TEST_F(PlayerAnimatorTest, JumpClearsThePunchAndPunchRechargesAfterItsDuration) {
    AddWall(140.f, WallType::Destroyable);
    StartRun();
    animator->SetPunchAnimation();
    EXPECT_TRUE(animator->IsPunching());
    Frames(27);  // 0.45 s of a 0.5 s recharge
    EXPECT_TRUE(animator->IsPunching());
    // Together with the 27 frames before, this makes 32, about 0.53 s and past the recharge.
    Frames(5);
    EXPECT_FALSE(animator->IsPunching());
    animator->SetPunchAnimation();
    animator->JumpTrigger();
    EXPECT_FALSE(animator->IsPunching());
}

TEST_F(PlayerAnimatorTest, JumpDurationIsTheClipOverTheMultiplier) {
    engine::GameObject* go = scene->CreateGameObject("Anim");
    auto* a = go->AddComponent<engine::Animator>();
    a->SetFloat("JumpMultiplier", 2.f);
    a->SetFloat("PunchMultiplier", 4.f);
    // The clip lengths 1.6 and 1 are divided by the multipliers set above: 1.6 / 2 = 0.8 for the
    // jump and 1 / 4 = 0.25 for the punch.
    animator->OnModelChanged(a, model, 1.6f, 1.f, nullptr);
    EXPECT_FLOAT_EQ(animator->jumpDuration, 0.8f);
    EXPECT_FLOAT_EQ(animator->punchDuration, 0.25f);
}

// Fury from its start: 5 s plus the time to the wall record after the current one, growth
// to 1.4 over 2.2 s, shrinking back to 0.8 over 1.5 s after the end.
TEST_F(PlayerAnimatorTest, FuryLastsItsTimePlusTheWayToTheNextWallAndScalesTheHero) {
    P().furyTriggerValue = 1;
    AddWall(10.f, WallType::Destroyable);
    AddWall(100.f, WallType::Destroyable);
    AddWall(140.f, WallType::Destroyable);
    level.finishDist = 190.f;
    double startedAt = -1, endedAt = -1;
    game::Observer::FuryStart.Subscribe(this, 1, [&] { startedAt = scene->time().time; });
    game::Observer::FuryEnd.Subscribe(this, 2, [&] { endedAt = scene->time().time; });
    StartRun();
    model->transform().localScale = P().basicScale;
    while (startedAt < 0) Frames(1);
    EXPECT_FLOAT_EQ(follower->speed, P().basicSpeed + P().furySpeed);

    while (scene->time().time - startedAt < 1.1) Frames(1);
    // At 1.1 s, half of the growth time, the scale must lie strictly between its ends, which rules
    // out a jump straight to 1.4.
    const float half = model->transform().localScale.x;
    EXPECT_GT(half, 0.8f);
    EXPECT_LT(half, 1.4f);
    while (scene->time().time - startedAt < 2.25) Frames(1);
    EXPECT_NEAR(model->transform().localScale.x, 1.4f, 1e-4f);

    // The extra time depends on how far the next wall still is, so it is read when the basic 5 s
    // run out. The 1e-6 in the loop keeps rounding in the summed clock from costing one more
    // frame.
    std::optional<float> extra;
    while (scene->time().time - startedAt < 5.0 - 1e-6) Frames(1);
    extra = interaction->GetAdditionalTime();
    ASSERT_TRUE(extra.has_value());
    while (endedAt < 0) Frames(1);
    // Start and end are each noticed only on a frame, so two frames of error are allowed.
    EXPECT_NEAR(endedAt - startedAt, 5.0 + *extra, 2.0 / 60.0);
    EXPECT_FALSE(P().isFury);
    EXPECT_FLOAT_EQ(follower->speed, P().basicSpeed);

    while (scene->time().time - endedAt < 0.7) Frames(1);
    EXPECT_GT(model->transform().localScale.x, 0.8f);
    while (scene->time().time - endedAt < 1.55) Frames(1);
    EXPECT_NEAR(model->transform().localScale.x, 0.8f, 1e-4f);
    game::Observer::FuryStart.Unsubscribe(this, 1);
    game::Observer::FuryEnd.Unsubscribe(this, 2);
}

TEST_F(PlayerAnimatorTest, BonusEndRestoresScaleAndSpeedAndJumpsThreeUnitsBeforeTheFinish) {
    // A level number equal to the frequency makes this a bonus level.
    P().playerCurrentLevel = P().bonusLVLFrequency;
    AddWall(10.f, WallType::Destroyable);
    level.finishDist = 40.f;
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::FuryEnd, "furyEnd");
    StartRun();
    P().isFury = true;  // fury running when the last wall goes
    // A scale between normal and full fury size, so that the exact return to basicScale is
    // visible; it happens without the gradual shrinking of an ordinary fury end.
    model->transform().localScale = glm::vec3(1.3f);
    RunTo(10.5f);
    EXPECT_EQ(rec.Count("furyEnd"), 1);
    EXPECT_FALSE(P().isFury);
    EXPECT_EQ(model->transform().localScale, P().basicScale);
    EXPECT_FLOAT_EQ(follower->speed, P().basicSpeed);
    // The finish at 40 minus 3 puts the jump at 37, and the two stops lie 0.1 on either side of
    // it.
    RunTo(36.9f);
    EXPECT_FALSE(animator->IsJump());
    RunTo(37.1f);
    EXPECT_TRUE(animator->IsJump());
}

TEST_F(PlayerAnimatorTest, PoseBlendsStayWithinTheirVariants) {
    engine::GameObject* go = scene->CreateGameObject("Anim");
    auto* a = go->AddComponent<engine::Animator>();
    animator->OnModelChanged(a, model, 1.f, 0.5f, nullptr);
    AddWall(140.f, WallType::Destroyable);
    StartRun();
    // A single round shows just one blend value of each kind; twenty rounds give the other
    // variants a chance to appear. The exact comparisons hold because -1, 0 and 1 are represented
    // exactly in a float.
    for (int i = 0; i < 20; ++i) {
        animator->SetDieAnimation();
        const float die = a->GetFloat("DieBlend");
        EXPECT_TRUE(die == 0.f || die == 1.f);
        EXPECT_FALSE(animator->IsJump());
        // Death is cleared before the jump is tried, and the jump before the next round.
        game::Observer::SetDefaults.Raise();
        animator->JumpTrigger();
        const float jump = a->GetFloat("JumpBlend");
        EXPECT_TRUE(jump == -1.f || jump == 0.f || jump == 1.f);
        game::Observer::SetDefaults.Raise();
    }
}

TEST(PlayerAnimatorArc, ArcPeaksAtTheJumpHeightAndLandsOnTheGround) {
    EXPECT_FLOAT_EQ(game::PlayerAnimator::JumpArcHeight(0.f, 1.5f), 0.f);
    EXPECT_NEAR(game::PlayerAnimator::JumpArcHeight(1.f, 1.5f), 0.f, 1e-5f);
    float peak = 0.f;
    // The first argument is the progress of the jump from 0 to 1. Sampling it in thousandths finds
    // the peak wherever it lies, to within the tolerance below.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, game::PlayerAnimator::JumpArcHeight(i / 1000.f, 1.5f));
    EXPECT_NEAR(peak, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace player_test
