#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Component.h"

namespace {

struct StepCounter : engine::Component {
    int fixed = 0, updates = 0, late = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        fixedDelta = time().deltaTime;
    }
    void Update() override { ++updates; }
    void LateUpdate() override { ++late; }
};

struct FixedCase {
    int fps;
    int frames;
    int expectedFixed;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, FollowGameTimeNotFrameRate) {
    const auto c = GetParam();
    engine::Scene scene;
    auto* s = scene.CreateGameObject("s")->AddComponent<StepCounter>();
    for (int i = 0; i < c.frames; ++i) scene.Step(1.f / static_cast<float>(c.fps));
    EXPECT_EQ(s->fixed, c.expectedFixed);
    EXPECT_EQ(s->updates, c.frames);
    EXPECT_EQ(s->late, c.frames);
    EXPECT_FLOAT_EQ(s->fixedDelta, 0.02f);
}

// Two seconds of game time always make 100 fixed steps.
INSTANTIATE_TEST_SUITE_P(Rates, FixedSteps,
                         ::testing::Values(FixedCase{30, 60, 100}, FixedCase{60, 120, 100}, FixedCase{120, 240, 100},
                                           FixedCase{50, 100, 100}),
                         [](const ::testing::TestParamInfo<FixedCase>& i) {
                             return std::to_string(i.param.fps) + "fps";
                         });

TEST(Scene, TimeScaleScalesGameTimeOnly) {
    engine::Scene scene;
    auto* s = scene.CreateGameObject("s")->AddComponent<StepCounter>();
    scene.time().timeScale = 0.f;
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_EQ(s->fixed, 0);
    EXPECT_DOUBLE_EQ(scene.time().time, 0.0);
    EXPECT_NEAR(scene.time().unscaledTime, 1.0, 1e-6);
    scene.time().timeScale = 2.f;
    scene.Step(0.1f);
    EXPECT_NEAR(scene.time().time, 0.2, 1e-6);
    EXPECT_NEAR(scene.time().deltaTime, 0.2f, 1e-6);
    EXPECT_EQ(s->fixed, 10);
}

TEST(Scene, PausedClockStopsGameTimeAndKeepsTheTimeScale) {
    struct Waiter : engine::Component {
        int gameWaits = 0, realWaits = 0;
        engine::Routine OnGame() {
            co_await engine::WaitForSeconds{0.5f};
            ++gameWaits;
        }
        engine::Routine OnReal() {
            co_await engine::WaitForSecondsRealtime{0.5f};
            ++realWaits;
        }
    };
    engine::Scene scene;
    auto* go = scene.CreateGameObject("s");
    auto* s = go->AddComponent<StepCounter>();
    auto* w = go->AddComponent<Waiter>();
    scene.Step(0.1f);
    w->StartCoroutine(w->OnGame());
    w->StartCoroutine(w->OnReal());
    const int fixedBefore = s->fixed;
    scene.time().timeScale = 2.f;
    scene.time().paused = true;
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_EQ(s->fixed, fixedBefore);
    EXPECT_FLOAT_EQ(scene.time().deltaTime, 0.f);
    EXPECT_NEAR(scene.time().time, 0.1, 1e-6);
    EXPECT_EQ(w->gameWaits, 0);
    EXPECT_EQ(w->realWaits, 1);  // real time went on
    EXPECT_FLOAT_EQ(scene.time().timeScale, 2.f);
    scene.time().paused = false;
    scene.Step(0.1f);
    EXPECT_NEAR(scene.time().deltaTime, 0.2f, 1e-6);
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(w->gameWaits, 1);
}

TEST(Scene, LongFrameIsCappedByMaximumDeltaTime) {
    engine::Scene scene;
    auto* s = scene.CreateGameObject("s")->AddComponent<StepCounter>();
    scene.Step(5.f);
    EXPECT_NEAR(scene.time().time, 1.0 / 3.0, 1e-6);
    EXPECT_EQ(s->fixed, 16);
}

TEST(Scene, TimersFireOnTheLoopInUnscaledTime) {
    engine::Scene scene;
    int fired = 0;
    scene.time().timeScale = 0.f;  // timers follow real time, not game time
    scene.AddTimer(0.2f, [&] { ++fired; });
    const auto cancelled = scene.AddTimer(0.1f, [&] { fired += 100; });
    scene.CancelTimer(cancelled);
    for (int i = 0; i < 11; ++i) scene.Step(1.f / 60.f);
    EXPECT_EQ(fired, 0);
    scene.Step(1.f / 60.f);
    scene.Step(1.f / 60.f);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 30; ++i) scene.Step(1.f / 60.f);
    EXPECT_EQ(fired, 1);
}

TEST(Scene, ATimerWithAnOwnerIsSkippedOnceTheOwnerIsGoneAndDueTimersRunInDueOrder) {
    engine::Scene scene;
    std::string order;
    auto* owner = scene.CreateGameObject("owner")->AddComponent<engine::Component>();
    scene.AddTimer(0.05f, [&] { order += "b"; });
    scene.AddTimer(0.02f, *owner, [&] { order += "a"; });
    scene.AddTimer(0.5f, *owner, [&] { order += "late"; });
    scene.Step(0.1f);  // both due in one frame: the earlier first
    EXPECT_EQ(order, "ab");
    scene.Destroy(owner->gameObject());
    scene.Step(0.1f);
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_EQ(order, "ab");
}

TEST(Scene, PauseAndQuitReachActiveComponents) {
    struct App : engine::Component {
        int pauses = 0, resumes = 0, quits = 0;
        void OnApplicationPause(bool p) override { (p ? pauses : resumes)++; }
        void OnApplicationQuit() override { ++quits; }
    };
    engine::Scene scene;
    auto* a = scene.CreateGameObject("a")->AddComponent<App>();
    auto* off = scene.CreateGameObject("off");
    auto* b = off->AddComponent<App>();
    off->SetActive(false);
    scene.ApplicationPause(true);
    scene.ApplicationPause(false);
    scene.ApplicationQuit();
    EXPECT_EQ(a->pauses, 1);
    EXPECT_EQ(a->resumes, 1);
    EXPECT_EQ(a->quits, 1);
    EXPECT_EQ(b->pauses + b->quits, 0);
}

}  // namespace
