#include "game/services/VibrationController.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"

namespace {

TEST(VibrationController, VibratesOnlyOnAndroidAndOnlyWhileEnabled) {
    engine::Scene scene;
    engine::Application app;
    auto vibrator = std::make_shared<sdk::RecordingVibrator>();
    auto* go = scene.CreateGameObject("Services");
    go->SetActive(false);
    auto* vc = go->AddComponent<game::VibrationController>();
    vc->vibrator = vibrator;
    vc->application = &app;
    go->SetActive(true);

    app.isAndroid = false;
    game::VibrationController::Vibrate(30);
    EXPECT_TRUE(vibrator->calls.empty());

    app.isAndroid = true;
    game::VibrationController::Vibrate(30);
    EXPECT_EQ(vibrator->calls, std::vector<long long>{30});

    go->SetActive(false);
    game::VibrationController::Vibrate(30);
    EXPECT_EQ(vibrator->calls.size(), 1u);
    scene.Shutdown();
    game::VibrationController::Vibrate(30);  // nothing bound any more
    EXPECT_EQ(vibrator->calls.size(), 1u);
}

}  // namespace
