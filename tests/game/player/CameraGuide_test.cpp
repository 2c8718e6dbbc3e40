/*
 * Checks how the camera trails the hero, how its yaw is smoothed, and where it stands after a loss
 * or a win. The fixture hangs three anchor objects from the hero, hands them to the follower and
 * wires a guide to a new camera. Some tests call Follow directly with a chosen frame time, while
 * others play a run and raise Observer events. SmoothDampAngle serves as the reference: tests step
 * it beside Follow and compare the yaw.
 */
#include "game/player/CameraGuide.h"

#include <cmath>

#include "PlayerFixture.h"

namespace player_test {
namespace {

class CameraGuideTest : public RunFixture {
protected:
    game::CameraGuide* guide = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* preview = nullptr;
    engine::GameObject* look = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        // The anchors are children of the hero, so they move and turn with it; turning the hero is
        // how the yaw tests below turn the road.
        target = scene->CreateGameObject("CameraTarget", &hero->transform());
        target->transform().localPosition = {0.f, 2.f, -4.f};
        preview = scene->CreateGameObject("PreviewPos", &hero->transform());
        preview->transform().localPosition = {3.f, 1.5f, 0.f};
        look = scene->CreateGameObject("Look", &hero->transform());
        look->transform().localPosition = {0.f, 0.8f, 0.f};
        follower->cameraTarget = target;
        follower->previewPos = preview;
        follower->cameraLookDirection = look;
        engine::GameObject* go = scene->CreateGameObject("Camera");
        // The object stays inactive while its components are added and their fields filled, so
        // that activation at the end finds the guide fully wired.
        go->SetActive(false);
        auto* cam = go->AddComponent<engine::Camera>();
        guide = go->AddComponent<game::CameraGuide>();
        guide->dependencyContainer = &container;
        guide->gameStorageSO = &gameStorage;
        guide->playerStorage = &playerStorage;
        guide->myCamera = cam;
        go->SetActive(true);
    }
    engine::Transform& Cam() { return guide->MyCamera()->transform(); }
};

TEST_F(CameraGuideTest, FollowingCoversATwelfthOfTheWayPerFrameAtSpeedFiveAndSixtyFps) {
    guide->cameraTarget = target;
    guide->inGamePos = glm::vec3(0.f, 2.f, 0.f);
    guide->movingSpeed = 5.f;
    // The share covered per frame is speed times frame time, 5 / 60 = 1/12. From 12 units away the
    // first call moves 1 unit, to -11; the second moves a twelfth of the remaining 11.
    Cam().SetPosition({0.f, 2.f, -12.f});
    target->transform().SetPosition({0.f, 2.f, 0.f});
    guide->Follow(1.f / 60.f);
    EXPECT_NEAR(Cam().position().z, -11.f, 1e-4f);
    guide->Follow(1.f / 60.f);
    EXPECT_NEAR(Cam().position().z, -11.f + 11.f / 12.f, 1e-4f);
}

TEST_F(CameraGuideTest, FuryRaisesTheFollowingRateOverTwoSeconds) {
    StartRun();
    game::Observer::FuryStart.Raise();
    // Sixty frames are one second, half of the ramp. Seventy more make about 2.17 s, past its end,
    // so the full sum is reached. The end of fury has no ramp: the rate is back without a frame in
    // between.
    Frames(60);
    EXPECT_NEAR(guide->movingSpeed, 7.5f, 0.1f);
    Frames(70);
    EXPECT_NEAR(guide->movingSpeed, P().basicSpeed + P().furySpeed, 1e-4f);
    game::Observer::FuryEnd.Raise();
    EXPECT_FLOAT_EQ(guide->movingSpeed, P().basicSpeed);
}

TEST_F(CameraGuideTest, LossBacksAwayUpToTwoAndAHalfAndWinStandsAtThePreviewPoint) {
    level.finishDist = 140.f;
    AddWall(30.f, game::WallType::Undestroyable);
    glm::vec3 at{0.f};
    // Keeps where the camera stood at the moment of the loss, the reference for the one-unit
    // sideways shift checked 120 frames later.
    game::Observer::GameLost.Subscribe(this, 1, [&] { at = Cam().position(); });
    StartRun();
    // The goal of 40 lies beyond the trap at 30, so the run is lost on the way, which the state
    // check below confirms.
    RunTo(40.f);
    game::Observer::GameLost.Unsubscribe(this, 1);
    ASSERT_EQ(game::GameManager::GameState, game::GameState::InMenu);
    Frames(120);
    EXPECT_NEAR(Cam().position().y, 2.5f, 1e-4f);
    EXPECT_NEAR(Cam().position().x, at.x - 1.f, 1e-4f);
    EXPECT_NEAR(Cam().position().z, at.z, 1e-4f);

    game::Observer::GameWin.Raise();
    EXPECT_NEAR(glm::distance(Cam().position(), preview->transform().position()), 0.f, 1e-4f);
    // Both vectors have unit length, so a dot product of 1 means the camera looks straight at the
    // look point.
    const glm::vec3 toLook = glm::normalize(look->transform().position() - Cam().position());
    EXPECT_NEAR(glm::dot(Cam().forward(), toLook), 1.f, 1e-4f);
}

TEST_F(CameraGuideTest, FollowTurnsOnlyTheYawAndTakesUpATurnMadeFromOutside) {
    guide->cameraTarget = target;
    guide->rotationSpeed = 180.f;
    const float dt = 1.f / 60.f;
    // The dot product of two unit quaternions has magnitude 1 when they describe the same
    // rotation. Its sign carries no meaning, since q and -q turn alike, hence the fabs at the
    // check.
    const auto turnOfCamera = [&](float pitch, float yaw, float roll) {
        return glm::dot(Cam().rotation(), engine::Transform::FromEuler({pitch, yaw, roll}));
    };
    // Phases: the road turns right, the camera is turned from outside, the road turns back through 0.
    struct Phase {
        float anchorYaw;
        bool turnFromOutside;
        glm::vec3 outside;
        int frames;
    };
    const Phase phases[] = {
        {40.f, true, {18.f, 0.f, 0.f}, 90},
        {40.f, true, {30.f, 90.f, 0.f}, 20},
        {340.f, false, {}, 90},
    };
    // The velocity is not reset between phases: a turn from outside replaces the angles, while the
    // spring keeps the speed it had.
    float pitch = 0.f, expectedYaw = 0.f, velocity = 0.f;
    for (const Phase& ph : phases) {
        hero->transform().SetEulerAngles({0.f, ph.anchorYaw, 0.f});
        if (ph.turnFromOutside) {
            Cam().SetEulerAngles(ph.outside);
            pitch = ph.outside.x;
            expectedYaw = ph.outside.y;
        }
        for (int i = 0; i < ph.frames; ++i) {
            guide->Follow(dt);
            expectedYaw = game::CameraGuide::SmoothDampAngle(expectedYaw, ph.anchorYaw, velocity, 0.3f, 180.f, dt);
            // fmod keeps the sign of its first argument, so 360 is added first: -5 becomes 355,
            // and 365 becomes 5.
            expectedYaw = std::fmod(expectedYaw + 360.f, 360.f);
            ASSERT_GE(guide->currentAngles.y, 0.f);
            ASSERT_LT(guide->currentAngles.y, 360.f);
        }
        // The same pose as turning the camera by Euler angles, pitch kept and no roll.
        EXPECT_NEAR(std::fabs(turnOfCamera(pitch, expectedYaw, 0.f)), 1.f, 1e-6f) << ph.anchorYaw;
        EXPECT_NEAR(Cam().eulerAngles().x, pitch, 1e-3f);
    }
    EXPECT_NEAR(guide->currentAngles.y, 340.f, 0.5f) << "back through 0, not round through 180";
}

// The follow keeps the spring's rate and decay for the frame time it last saw: a run of
// frame times that changes, repeats and comes back must still give the yaw of the spring
// itself, to the bit.
TEST_F(CameraGuideTest, FollowSmoothsTheYawAsTheSpringDoesWhenTheFrameTimeChanges) {
    guide->cameraTarget = target;
    guide->rotationSpeed = 180.f;
    hero->transform().SetEulerAngles({0.f, 70.f, 0.f});
    const float anchorYaw = engine::Transform::EulerYaw(target->transform().rotation());
    guide->Follow(1.f / 60.f);  // reads the camera's angles and starts turning
    float yaw = guide->currentAngles.y, velocity = guide->eulervelocity;
    // The spring must already be moving, otherwise a wrong decay of its velocity would not show in
    // the steps that follow.
    ASSERT_NE(velocity, 0.f);
    for (const float dt : {1.f / 60.f, 1.f / 30.f, 1.f / 30.f, 1.f / 60.f, 1.f / 120.f, 0.f, 1.f / 60.f}) {
        guide->Follow(dt);
        float want = game::CameraGuide::SmoothDampAngle(yaw, anchorYaw, velocity, 0.3f, 180.f, dt);
        // Wrapping adds or subtracts 360 only when needed. The fmod form used above adds it every
        // time, which could round the low bits and fail the exact comparison.
        if (want < 0.f) want += 360.f;
        if (want >= 360.f) want -= 360.f;
        ASSERT_EQ(guide->currentAngles.y, want) << "dt " << dt;
        ASSERT_EQ(guide->eulervelocity, velocity) << "dt " << dt;
        yaw = want;
    }
}

TEST(CameraGuideSmoothing, AngleTurnsTheShorterWayAndSettles) {
    float v = 0.f;
    float a = 350.f;
    // The result is not wrapped: going from 350 to 10 the shorter way heads for 370, which the
    // fmod below folds back to 10.
    for (int i = 0; i < 600; ++i) a = game::CameraGuide::SmoothDampAngle(a, 10.f, v, 0.3f, 360.f, 1.f / 60.f);
    EXPECT_NEAR(std::fmod(a + 360.f, 360.f), 10.f, 1e-2f);
    v = 0.f;
    const float step = game::CameraGuide::SmoothDampAngle(350.f, 10.f, v, 0.3f, 360.f, 1.f / 60.f);
    EXPECT_GT(step, 350.f) << "through 360, not back through 180";
}

}  // namespace
}  // namespace player_test
