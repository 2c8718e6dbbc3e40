/*
 * Drives the component against a scripted social SDK, so that a test decides when initialisation
 * completes and can fire the stored callbacks by hand. Make builds and activates the component,
 * and the tests then compare init calls, activations, clog output and the scene's time scale. One
 * test uses the local SDK instead, which is initialised as soon as the component is active.
 */
#include "game/services/FaceBookInitializator.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/Scene.h"
#include "sdk/LocalSocialSdk.h"

namespace {

// The object stays inactive while the component is added, so socialSdk is in place before
// activation lets the component start.
game::FaceBookInitializator* Make(engine::Scene& scene, std::shared_ptr<sdk::ISocialSdk> social) {
    auto* go = scene.CreateGameObject("Social");
    go->SetActive(false);
    auto* c = go->AddComponent<game::FaceBookInitializator>();
    c->socialSdk = std::move(social);
    go->SetActive(true);
    return c;
}

// Redirects clog for the length of a scope; the destructor restores the old buffer. text must be
// declared before old, whose initialiser already uses text's buffer.
struct ClogCapture {
    std::ostringstream text;
    std::streambuf* old = std::clog.rdbuf(text.rdbuf());
    ~ClogCapture() { std::clog.rdbuf(old); }
};

TEST(FaceBookInitializator, AlreadyInitialisedReportsActivationWithoutInitialising) {
    engine::Scene scene;
    auto social = std::make_shared<sdk::ScriptedSocialSdk>();
    social->initialized = true;
    Make(scene, social);
    EXPECT_EQ(social->activations, 1);
    EXPECT_EQ(social->initCalls, 0);
}

TEST(FaceBookInitializator, InitialisationOutcome) {
    for (bool success : {true, false}) {
        engine::Scene scene;
        auto social = std::make_shared<sdk::ScriptedSocialSdk>();
        Make(scene, social);
        EXPECT_EQ(social->initCalls, 1);
        EXPECT_EQ(social->activations, 0);
        // Capture begins after Make, so only output from completion counts: none on success, some
        // on failure.
        ClogCapture log;
        social->CompleteInit(success);
        EXPECT_EQ(social->activations, success ? 1 : 0);
        EXPECT_EQ(log.text.str().empty(), success);
    }
}

TEST(FaceBookInitializator, OverlayPausesTheGameWhileItHidesIt) {
    engine::Scene scene;
    auto social = std::make_shared<sdk::ScriptedSocialSdk>();
    Make(scene, social);
    social->onGameShown(false);
    EXPECT_EQ(scene.time().timeScale, 0.f);
    social->onGameShown(true);
    EXPECT_EQ(scene.time().timeScale, 1.f);
}

TEST(FaceBookInitializator, LateCallbacksAfterTheComponentIsGoneAreHarmless) {
    // Declared outside the scene's scope, so the SDK and its callbacks outlive the component.
    auto social = std::make_shared<sdk::ScriptedSocialSdk>();
    {
        engine::Scene scene;
        Make(scene, social);
        scene.Shutdown();
    }
    social->CompleteInit(true);
    social->onGameShown(false);
    EXPECT_EQ(social->activations, 0);
}

TEST(FaceBookInitializator, LocalSdkInitialisesAtOnce) {
    engine::Scene scene;
    auto social = std::make_shared<sdk::LocalSocialSdk>();
    Make(scene, social);
    EXPECT_TRUE(social->IsInitialized());
    EXPECT_EQ(social->activations(), 1);
    social->SetGameShown(false);
    EXPECT_EQ(scene.time().timeScale, 0.f);
}

}  // namespace
