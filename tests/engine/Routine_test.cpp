#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Scene.h"

namespace {

struct Runner : engine::Component {
    std::vector<std::string> log;
    bool flag = false;

    engine::Routine GameWait(float s) {
        log.push_back("begin");
        co_await engine::WaitForSeconds{s};
        log.push_back("game");
    }
    engine::Routine RealWait(float s) {
        co_await engine::WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    engine::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::NextFrame{};
            log.push_back("frame" + std::to_string(scene().time().frameCount));
        }
    }
    engine::Routine Until() {
        co_await engine::WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    engine::Routine Child() {
        co_await engine::NextFrame{};
        log.push_back("child");
    }
    engine::Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    engine::Routine Looping(engine::CancellationToken token) {
        while (!token.IsCancellationRequested()) {
            log.push_back("tick");
            co_await engine::NextFrame{};
        }
        log.push_back("cancelled");
    }
    engine::Routine While() {
        co_await engine::WaitWhile{[this] { return !flag; }};
        log.push_back("while");
    }
    char* bigScratch = nullptr;
    engine::Routine Big() {
        char scratch[3 * engine::BlockPool::kLargest];
        bigScratch = scratch;  // its address escapes, so it lives in the frame across the wait
        co_await engine::NextFrame{};
        bigScratch[0] = 'b';
        log.push_back(scratch[0] == 'b' ? "big" : "");
    }
    engine::Routine TimedChild() {
        co_await engine::WaitForSeconds{0.25f};
        log.push_back("child" + std::to_string(scene().time().frameCount));
    }
    // A child's timed wait, then the parent's own one, begun in the frame the child ended.
    engine::Routine TimedParent() {
        co_await TimedChild();
        co_await engine::WaitForSecondsRealtime{0.15f};
        log.push_back("parent" + std::to_string(scene().time().frameCount));
        co_await engine::NextFrame{};
        log.push_back("last" + std::to_string(scene().time().frameCount));
    }
    // Logs its name each time it runs, waiting as told between.
    engine::Routine Named(std::string name, engine::Routine (*wait)(), int times) {
        for (int i = 0; i < times; ++i) {
            log.push_back(name);
            co_await wait();
        }
        log.push_back(name + ".");
    }
    engine::Routine StopsItself() {
        log.push_back("before");
        StopAllCoroutines();
        co_await engine::NextFrame{};
        log.push_back("after");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    engine::Scene scene;
    Runner* r = scene.CreateGameObject("r")->AddComponent<Runner>();
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitImmediately) {
    r->StartCoroutine(r->GameWait(0.25f));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    Frames(2);
    EXPECT_EQ(r->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->log.back(), "game");
}

TEST_F(RoutineTest, GameTimeWaitHoldsAtTimeScaleZeroRealTimeDoesNot) {
    scene.time().timeScale = 0.f;
    r->StartCoroutine(r->GameWait(0.1f));
    r->StartCoroutine(r->RealWait(0.1f));
    Frames(5);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
    scene.time().timeScale = 1.f;
    Frames(2);
    EXPECT_EQ(r->log.back(), "game");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameStartingNextFrame) {
    r->StartCoroutine(r->Frames(3));
    EXPECT_TRUE(r->log.empty());
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    r->StartCoroutine(r->Until());
    r->StartCoroutine(r->Parent());
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent"}));
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->log.back(), "until");
}

TEST_F(RoutineTest, EachFrameOfAChainKeepsItsOwnWait) {
    r->StartCoroutine(r->TimedParent());
    Frames(6);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child3", "parent5", "last6"}));
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivation) {
    const auto a = r->StartCoroutine(r->Frames(10));
    r->StartCoroutine(r->RealWait(0.05f));
    r->StopCoroutine(a);
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real"}));
    r->StartCoroutine(r->Frames(10));
    r->gameObject()->SetActive(false);
    EXPECT_EQ(scene.runningRoutines(), 0u);
    Frames(2);
    EXPECT_EQ(r->log.size(), 1u);
    // An inactive object cannot start routines.
    EXPECT_EQ(r->StartCoroutine(r->Frames(1)), 0u);
}

TEST_F(RoutineTest, CancellationEndsALoopAndSelfStopIsSafe) {
    engine::CancellationSource cts;
    r->StartCoroutine(r->Looping(cts.Token()));
    Frames(2);
    cts.Cancel();
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"tick", "tick", "tick", "cancelled"}));
    r->log.clear();
    r->StartCoroutine(r->StopsItself());
    Frames(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"before"}));
}

engine::Routine OneFrame() { co_await engine::NextFrame{}; }
engine::Routine TwoTenths() { co_await engine::WaitForSeconds{0.2f}; }
engine::Routine TenthReal() { co_await engine::WaitForSecondsRealtime{0.1f}; }

// Each frame resumes routines in the order they were started, whatever each waits for and
// however many ended before them; one started later, even in an ended one's record, comes
// after them all, and one started during the resumes waits for the next frame.
TEST_F(RoutineTest, ResumeOrderIsStartOrder) {
    r->StartCoroutine(r->Named("a", OneFrame, 4));
    r->StartCoroutine(r->Named("b", TwoTenths, 2));
    r->StartCoroutine(r->Named("c", OneFrame, 1));
    r->StartCoroutine(r->Named("d", TenthReal, 3));
    EXPECT_EQ(r->log, (std::vector<std::string>{"a", "b", "c", "d"}));
    auto frame = [&] {
        r->log.clear();
        scene.Step(0.1f);
        std::string s;
        for (const auto& e : r->log) s += (s.empty() ? "" : " ") + e;
        return s;
    };
    EXPECT_EQ(frame(), "a c. d");
    r->StartCoroutine(r->Named("e", OneFrame, 2));  // c's record, after d
    EXPECT_EQ(frame(), "a b d e");
    EXPECT_EQ(frame(), "a d. e.");
    // A child routine keeps its parent's place.
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(frame(), "a. b. child parent");
    EXPECT_EQ(scene.runningRoutines(), 0u);
}

TEST_F(RoutineTest, StopsAndStartsDuringTheResumes) {
    std::vector<engine::RoutineId> ids;
    struct Stopper : engine::Component {
        std::vector<std::string>* log = nullptr;
        std::function<void()> act;
        engine::Routine Run() {
            for (;;) {
                co_await engine::NextFrame{};
                log->push_back("stopper");
                if (act) std::exchange(act, nullptr)();
            }
        }
    };
    ids.push_back(r->StartCoroutine(r->Named("a", OneFrame, 10)));
    auto* s = scene.CreateGameObject("s")->AddComponent<Stopper>();
    s->log = &r->log;
    s->StartCoroutine(s->Run());
    ids.push_back(r->StartCoroutine(r->Named("b", OneFrame, 10)));
    ids.push_back(r->StartCoroutine(r->Named("c", TwoTenths, 10)));
    r->log.clear();
    // Stopped before its turn in this frame (b) or waiting on time (c): neither runs again; one
    // already run (a) ran. Started now (d): first run at once, resumed from the next frame.
    s->act = [&] {
        r->StopCoroutine(ids[1]);
        r->StopCoroutine(ids[2]);
        r->StartCoroutine(r->Named("d", OneFrame, 10));
    };
    scene.Step(0.1f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"a", "stopper", "d"}));
    r->log.clear();
    for (int i = 0; i < 3; ++i) scene.Step(0.1f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"a", "stopper", "d", "a", "stopper", "d", "a", "stopper", "d"}));
    EXPECT_EQ(scene.runningRoutines(), 3u);
    // All of a component's routines, one of them running now (its own stop is safe).
    s->act = [&] { s->StopAllCoroutines(); };
    r->log.clear();
    scene.Step(0.1f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"a", "stopper", "d"}));
    EXPECT_EQ(scene.runningRoutines(), 2u);
}

// Waiting on game time, a routine is out of the frame's walk until due; stopped there, by id or
// with its object, it never runs again and its frame goes back, and the others still come due.
TEST_F(RoutineTest, StoppedWhileWaitingOnGameTime) {
    const std::size_t before = engine::BlockPool::InUse();
    const auto id = r->StartCoroutine(r->GameWait(1.f));
    r->StartCoroutine(r->GameWait(1.f));
    auto* other = scene.CreateGameObject("o")->AddComponent<Runner>();
    other->StartCoroutine(other->GameWait(0.5f));
    Frames(3);
    r->StopCoroutine(id);
    EXPECT_EQ(scene.runningRoutines(), 2u);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(scene.runningRoutines(), 1u);
    Frames(10);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "begin"}));
    EXPECT_EQ(other->log, (std::vector<std::string>{"begin", "game"}));
    EXPECT_EQ(engine::BlockPool::InUse(), before);
}

// Frames go back to the pool whichever way a routine ends (finished, stopped, its child
// destroyed with it, its owner gone), and a frame too large for the pool takes the heap.
TEST_F(RoutineTest, FramesReturnToThePoolHoweverARoutineEnds) {
    const std::size_t before = engine::BlockPool::InUse();
    r->StartCoroutine(r->Parent());  // two frames: parent and child
    const auto stopped = r->StartCoroutine(r->Looping({}));
    r->StartCoroutine(r->While());
    r->StartCoroutine(r->Big());
    EXPECT_EQ(engine::BlockPool::InUse(), before + 4) << "the large frame should not be a pool block";
    Frames(2);
    r->StopCoroutine(stopped);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(engine::BlockPool::InUse(), before);
    EXPECT_EQ(r->log.back(), "while");
    EXPECT_NE(std::find(r->log.begin(), r->log.end(), "big"), r->log.end());
    // A child awaited when its owner goes is freed with its parent.
    r->StartCoroutine(r->Parent());
    scene.Destroy(r->gameObject());
    Frames(1);
    EXPECT_EQ(engine::BlockPool::InUse(), before);
}

}  // namespace
