/*
 * Checks when the static Vibrate call reaches the bound vibrator. Each test binds a recording
 * vibrator and its own Application to a component on an inactive object, activates it, calls
 * Vibrate and reads the recorded calls. The call gets through only on Android or the web platform,
 * and only while the component is active.
 */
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

    // The component holds a pointer to app, so changing the flag takes effect on the next call
    // without binding again.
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

TEST(VibrationController, VibratesWherePhonesHaveAVibrator) {
    struct Case {
        bool android;
        const char* platform;
        bool vibrates;
    };
    // The Android flag is enough by itself, even with platform "desktop". Without it, only "web"
    // of the listed platforms vibrates.
    const Case cases[] = {
        {true, "desktop", true},
        {false, "web", true},
        {false, "desktop", false},
        {false, "headless", false},
    };
    for (const auto& c : cases) {
        engine::Scene scene;
        engine::Application app;
        app.isAndroid = c.android;
        app.platform = c.platform;
        auto vibrator = std::make_shared<sdk::RecordingVibrator>();
        auto* go = scene.CreateGameObject("Services");
        go->SetActive(false);
        auto* vc = go->AddComponent<game::VibrationController>();
        vc->vibrator = vibrator;
        vc->application = &app;
        go->SetActive(true);
        game::VibrationController::Vibrate(25);
        EXPECT_EQ(vibrator->calls.size(), c.vibrates ? 1u : 0u) << c.platform << " android " << c.android;
        // app is declared after scene and so is destroyed before it; shutting down here ends the
        // component while its application pointer is still valid.
        scene.Shutdown();
    }
}

}  // namespace
