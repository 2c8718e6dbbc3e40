#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The walks call components in the order they were enabled. A component that sleeps keeps
// its place; one disabled or deactivated goes to the end when it comes back.
struct Logged : engine::Component {
    std::vector<std::string>* log;
    std::string id;
    std::function<void()> onUpdate;
    Logged(std::vector<std::string>* l, std::string n) : log(l), id(std::move(n)) {}
    void Update() override {
        log->push_back(id);
        if (onUpdate) onUpdate();
    }
};

class Walks : public ::testing::Test {
protected:
    Logged* Add(const std::string& id) { return scene.CreateGameObject(id)->AddComponent<Logged>(&log, id); }
    std::string Frame() {
        log.clear();
        scene.Step(1.f / 60.f);
        std::string s;
        for (const auto& id : log) s += (s.empty() ? "" : " ") + id;
        return s;
    }
    engine::Scene scene;
    std::vector<std::string> log;
};

TEST_F(Walks, SleepKeepsThePlaceReEnablingGoesToTheEnd) {
    auto* a = Add("a");
    auto* b = Add("b");
    auto* c = Add("c");
    EXPECT_EQ(Frame(), "a b c");
    b->Sleep();
    EXPECT_TRUE(b->asleep());
    EXPECT_EQ(Frame(), "a c");
    EXPECT_EQ(Frame(), "a c");
    b->Wake();
    EXPECT_EQ(Frame(), "a b c");
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), "a c b");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), "c b a");
    // Enabling does not wake a sleeper; waking puts it where its last enabling placed it.
    c->Sleep();
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(Frame(), "b a");
    c->Wake();
    EXPECT_EQ(Frame(), "b a c");
    // Destroying a sleeper or a component that left leaves the others walking.
    b->Sleep();
    scene.Destroy(b->gameObject());
    a->SetEnabled(false);
    scene.Destroy(a->gameObject());
    EXPECT_EQ(Frame(), "c");
    EXPECT_EQ(Frame(), "c");
}

TEST_F(Walks, ChangesDuringAWalk) {
    auto* a = Add("a");
    auto* b = Add("b");
    auto* c = Add("c");
    Add("d");
    EXPECT_EQ(Frame(), "a b c d");
    a->Sleep();
    c->Sleep();
    // Woken during the walk: c's place comes after b, so it runs in this walk; a's came
    // before, so it runs from the next one. Nobody is skipped or called twice.
    b->onUpdate = [&] {
        a->Wake();
        c->Wake();
    };
    EXPECT_EQ(Frame(), "b c d");
    b->onUpdate = nullptr;
    EXPECT_EQ(Frame(), "a b c d");
    // Put to sleep or disabled later in the walk: skipped at once. Added: the next walk.
    b->onUpdate = [&] {
        c->Sleep();
        Add("e");
    };
    EXPECT_EQ(Frame(), "a b d");
    b->onUpdate = [&] { c->Wake(); };
    EXPECT_EQ(Frame(), "a b c d e");
    // Sleeping in its own Update, as a finished particle system does.
    b->onUpdate = [&] { b->Sleep(); };
    EXPECT_EQ(Frame(), "a b c d e");
    EXPECT_EQ(Frame(), "a c d e");
}

// A sleeper's place is kept as a hole that its wake fills, or, once holes are many, closed and
// found again: woken during a walk, each way runs it in that walk only when its place is ahead.
TEST_F(Walks, WakingDuringAWalkIsTheSameWithFewOrManyOthers) {
    for (int others : {1, 9}) {
        SCOPED_TRACE(others);
        std::vector<Logged*> all;
        auto* a = Add("a");
        auto* b = Add("b");
        auto* c = Add("c");
        std::string rest;
        for (int i = 0; i < others; ++i) {
            const std::string id = "o" + std::to_string(i);
            all.push_back(Add(id));
            rest += " " + id;
        }
        EXPECT_EQ(Frame(), "a b c" + rest);
        a->Sleep();
        c->Sleep();
        EXPECT_EQ(Frame(), "b" + rest);
        b->onUpdate = [&] {
            a->Wake();
            c->Wake();
        };
        EXPECT_EQ(Frame(), "b c" + rest);
        b->onUpdate = nullptr;
        EXPECT_EQ(Frame(), "a b c" + rest);
        for (Logged* o : all) scene.Destroy(o->gameObject());
        scene.Destroy(a->gameObject());
        scene.Destroy(b->gameObject());
        scene.Destroy(c->gameObject());
        Frame();  // gone at its end
        EXPECT_EQ(Frame(), "");
    }
}

TEST(Scene, SleepLeavesStartAndRoutinesAlone) {
    struct Sleeper : StepCounter {
        int starts = 0, resumed = 0;
        void Awake() override { Sleep(); }
        void Start() override { ++starts; }
        engine::Routine Tick() {
            for (;;) {
                co_await engine::NextFrame{};
                ++resumed;
            }
        }
    };
    engine::Scene scene;
    auto* s = scene.CreateGameObject("s")->AddComponent<Sleeper>();
    s->StartCoroutine(s->Tick());
    for (int i = 0; i < 6; ++i) scene.Step(0.05f);
    EXPECT_EQ(s->starts, 1);
    EXPECT_EQ(s->resumed, 6);
    EXPECT_EQ(s->fixed + s->updates + s->late, 0);
    s->Wake();
    scene.Step(0.05f);
    EXPECT_EQ(s->updates, 1);
    EXPECT_EQ(s->late, 1);
    EXPECT_GE(s->fixed, 2);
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

TEST(Scene, TimersAddedByADueOneOrWaitingBehindItFireOnTheirFrames) {
    // Frames with nothing due skip the timers: what is waiting, and what a call adds ahead
    // of it, must still be found on time.
    engine::Scene scene;
    std::vector<std::pair<std::string, int>> fired;
    int frame = 0;
    scene.AddTimer(0.3f, [&] { fired.emplace_back("late", frame); });
    scene.AddTimer(0.1f, [&] {
        fired.emplace_back("first", frame);
        scene.AddTimer(0.05f, [&] { fired.emplace_back("added", frame); });
    });
    for (frame = 1; frame <= 30; ++frame) scene.Step(1.f / 60.f);
    // 0.1 s is due at frame 6, 0.05 s after it at frame 9, 0.3 s at frame 18.
    const std::vector<std::pair<std::string, int>> expected{{"first", 6}, {"added", 9}, {"late", 18}};
    EXPECT_EQ(fired, expected);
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

// Extensions: one of each type per scene, made on first use and kept; one whose making asks
// for another (so the scene's table grows while it is being made) keeps both.
struct CountingExtension {
    explicit CountingExtension(engine::Scene&) { ++made; }
    static inline int made = 0;
};
struct ExtensionMakingAnother {
    explicit ExtensionMakingAnother(engine::Scene& s) : other(&s.Extension<CountingExtension>()) {}
    CountingExtension* other;
};

TEST(Scene, ExtensionsAreOnePerTypeAndScene) {
    CountingExtension::made = 0;
    engine::Scene a, b;
    ExtensionMakingAnother& first = a.Extension<ExtensionMakingAnother>();
    EXPECT_EQ(CountingExtension::made, 1);
    EXPECT_EQ(first.other, &a.Extension<CountingExtension>());
    EXPECT_EQ(&first, &a.Extension<ExtensionMakingAnother>());
    EXPECT_NE(&b.Extension<CountingExtension>(), first.other);
    EXPECT_EQ(CountingExtension::made, 2);
}

}  // namespace
