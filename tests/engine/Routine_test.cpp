#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
