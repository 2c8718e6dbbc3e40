#include "game/player/CameraGuide.h"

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
    game::Observer::GameLost.Subscribe(this, 1, [&] { at = Cam().position(); });
    StartRun();
    RunTo(40.f);
    game::Observer::GameLost.Unsubscribe(this, 1);
    ASSERT_EQ(game::GameManager::GameState, game::GameState::InMenu);
    Frames(120);
    EXPECT_NEAR(Cam().position().y, 2.5f, 1e-4f);
    EXPECT_NEAR(Cam().position().x, at.x - 1.f, 1e-4f);
    EXPECT_NEAR(Cam().position().z, at.z, 1e-4f);

    game::Observer::GameWin.Raise();
    EXPECT_NEAR(glm::distance(Cam().position(), preview->transform().position()), 0.f, 1e-4f);
    const glm::vec3 toLook = glm::normalize(look->transform().position() - Cam().position());
    EXPECT_NEAR(glm::dot(Cam().forward(), toLook), 1.f, 1e-4f);
}

TEST(CameraGuideSmoothing, AngleTurnsTheShorterWayAndSettles) {
    float v = 0.f;
    float a = 350.f;
    for (int i = 0; i < 600; ++i) a = game::CameraGuide::SmoothDampAngle(a, 10.f, v, 0.3f, 360.f, 1.f / 60.f);
    EXPECT_NEAR(std::fmod(a + 360.f, 360.f), 10.f, 1e-2f);
    v = 0.f;
    const float step = game::CameraGuide::SmoothDampAngle(350.f, 10.f, v, 0.3f, 360.f, 1.f / 60.f);
    EXPECT_GT(step, 350.f) << "through 360, not back through 180";
}

}  // namespace
}  // namespace player_test
