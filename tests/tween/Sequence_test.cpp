/*
 * Plays tween sequences on a scene object and checks how their pieces share one timeline: start
 * times, completion order, looping, killing, reuse after the end and ownership of nested tweens.
 * Each test builds a sequence, advances the scene with Run, then reads the transform, the log of
 * completions or the state of a handle. Most tweens whose midpoints are checked are linear, so the
 * expected value is simply the elapsed share of the distance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace {

using tweentest::Near;

struct SequenceFixture : tweentest::SceneFixture {
    // Names in the order their callbacks fired; tests compare the whole vector, so a missing,
    // repeated or early entry fails.
    std::vector<std::string> log;
    engine::Transform& T() { return go->transform(); }
    tween::Tween Linear(tween::Tween t, const std::string& name) {
        return t.SetEase(tween::Ease::Linear).OnComplete([this, name] { log.push_back(name); });
    }
};

TEST_F(SequenceFixture, AppendedPiecesFollowAndJoinedOnesRunAlongside) {
    // Join starts a piece together with the last appended one: move runs 0 to 1, scale 0 to 0.5
    // and turn 1 to 2, which makes 2 seconds rather than 2.5.
    auto seq = tween::NewSequence(scene);
    seq.Append(Linear(tween::LocalMove(T(), {1, 0, 0}, 1.f), "move"))
        .Join(Linear(tween::Scale(T(), {3, 3, 3}, 0.5f), "scale"))
        .Append(Linear(tween::LocalRotate(T(), {0, 90, 0}, 1.f), "turn"))
        .OnComplete([this] { log.push_back("seq"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.f);

    Run(0.25f);
    EXPECT_TRUE(Near(T().localPosition, {0.25f, 0, 0}));
    EXPECT_TRUE(Near(T().localScale, {2, 2, 2}));  // joined: runs at the same time
    Run(0.75f);
    // The scale was added second but ends at 0.5, before the move ends at 1, so completion order
    // follows time and not insertion.
    EXPECT_EQ(log, (std::vector<std::string>{"scale", "move"}));
    EXPECT_NEAR(tweentest::Yaw(T().localRotation), 0.f, 1e-3f);  // the turn waits for the move
    Run(0.5f);
    EXPECT_NEAR(tweentest::Yaw(T().localRotation), 45.f, 1e-2f);
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "turn", "seq"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, IntervalsCallbacksAndInsertsKeepTheirTimes) {
    auto seq = tween::NewSequence(scene);
    // A negative start value tells a callback that never fired from one fired at time 0.
    float firedAt = -1.f;
    // The interval fills 0 to 0.5, the callback sits at 0.5 and the move runs 0.5 to 1. Insert
    // uses an absolute time, so the scale runs 0.25 to 0.5 inside the interval and shifts nothing.
    seq.AppendInterval(0.5f)
        .AppendCallback([&] { firedAt = static_cast<float>(scene.time().time); })
        .Append(tween::LocalMove(T(), {1, 0, 0}, 0.5f).SetEase(tween::Ease::Linear))
        .Insert(0.25f, tween::Scale(T(), {2, 2, 2}, 0.25f).SetEase(tween::Ease::Linear));
    Run(0.375f);
    EXPECT_EQ(T().localPosition.x, 0.f);
    EXPECT_NEAR(T().localScale.x, 1.5f, 1e-5f);
    // Now at 0.75, halfway through the move. This run steps across 0.5, where the callback must
    // see the scene time of its own slot.
    Run(0.375f);
    EXPECT_FLOAT_EQ(firedAt, 0.5f);
    EXPECT_NEAR(T().localPosition.x, 0.5f, 1e-5f);
}

TEST_F(SequenceFixture, KillingASequenceFromItsOwnCallbacksIsSafe) {
    // From a callback item, from a nested tween's completion, and completing from inside.
    for (int mode = 0; mode < 3; ++mode) {
        // The modes share one object and log; without the reset, the entry left by mode 0 would
        // break the empty log expected in mode 1.
        T().localPosition = {};
        log.clear();
        auto seq = tween::NewSequence(scene);
        seq.OnComplete([this] { log.push_back("seq"); });
        // The callbacks hold a copy of the handle, and killing through the copy must end the same
        // sequence that seq refers to.
        tween::Sequence handle = seq;
        auto first = tween::LocalMove(T(), {1, 0, 0}, 0.5f);
        if (mode == 1) first.OnComplete([handle]() mutable { handle.Kill(); });
        seq.Append(first);
        seq.AppendCallback([&, handle, mode]() mutable {
            log.push_back("callback");
            if (mode == 0) handle.Kill();
            if (mode == 2) handle.Kill(true);
        });
        seq.Append(Linear(tween::LocalMove(T(), {0, 0, 5}, 0.5f), "second"));
        Run(2.f);
        if (mode == 0) {
            EXPECT_EQ(log, (std::vector<std::string>{"callback"}));
        }
        // The callback item is due at 0.5, the very moment the first move completes and kills the
        // sequence, yet it must not run.
        if (mode == 1) {
            EXPECT_TRUE(log.empty());
        }
        // Kill(true) completes before killing: the second move jumps to its end and logs, then the
        // sequence logs its own completion, each once.
        if (mode == 2) {
            EXPECT_EQ(log, (std::vector<std::string>{"callback", "second", "seq"}));
            EXPECT_TRUE(Near(T().localPosition, {0, 0, 5}));
        } else {
            EXPECT_NEAR(T().localPosition.z, 0.f, 1e-6f) << "mode " << mode;
        }
        EXPECT_FALSE(seq.IsActive());
    }
    // Neither the sequences nor their nested tweens may linger in the manager after any mode.
    EXPECT_EQ(tween::Manager(scene).activeCount(), 0u);
}

// The key's turn: a sequence looping forever around a rotation beyond 360 degrees.
TEST_F(SequenceFixture, EndlessSequenceRestartsItsRotationEveryLoop) {
    auto seq = tween::NewSequence(scene);
    // FastBeyond360 keeps the full turn; a shortest-path rotation from 0 to 360 degrees would not
    // move at all.
    auto turn =
        tween::LocalRotate(T(), {0, 360, 0}, 1.f, tween::RotateMode::FastBeyond360).SetEase(tween::Ease::Linear);
    seq.Append(turn);
    seq.SetLoops(-1);
    // Each pass advances exactly one loop of 1 second, sampled at 0.25 (90 degrees) and 0.75 (270
    // degrees), so drift between loops would show in later passes.
    for (int loop = 0; loop < 3; ++loop) {
        Run(0.25f);
        EXPECT_NEAR(tweentest::Yaw(T().localRotation), 90.f, 1e-2f) << loop;
        Run(0.5f);
        EXPECT_NEAR(tweentest::Yaw(T().localRotation), 270.f, 1e-2f) << loop;
        Run(0.25f);
    }
    EXPECT_TRUE(seq.IsActive());
    // An endless sequence has to be killed explicitly, and that must end the nested turn's handle
    // as well.
    seq.Kill();
    Run(0.25f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(turn.IsActive());
}

TEST_F(SequenceFixture, YoyoSequenceEndsBackAtTheStart) {
    auto seq = tween::NewSequence(scene);
    seq.Append(tween::LocalMove(T(), {2, 0, 0}, 0.5f).SetEase(tween::Ease::Linear))
        .Append(tween::LocalMove(T(), {2, 2, 0}, 0.5f).SetEase(tween::Ease::Linear));
    seq.SetLoops(2, tween::LoopType::Yoyo);
    // One pass takes 1 second, so 1.25 is 0.25 into the way back, the same as 0.75 forward:
    // halfway through the second move, at y = 1.
    Run(1.25f);
    EXPECT_TRUE(Near(T().localPosition, {2, 1, 0}));
    Run(0.75f);
    EXPECT_TRUE(Near(T().localPosition, {0, 0, 0}));
    EXPECT_FALSE(seq.IsActive());
}

// A component keeps one sequence and feeds it: appending after it finished, was completed
// or was killed plays the new content.
TEST_F(SequenceFixture, AHeldSequenceTakesNewContentAfterItEnds) {
    auto seq = tween::NewSequence(scene);
    Run(1.f);  // empty: waits rather than finishing
    seq.Append(Linear(tween::LocalMove(T(), {1, 0, 0}, 0.5f), "a"));
    Run(1.f);
    EXPECT_TRUE(seq.IsComplete());

    seq.Append(Linear(tween::LocalMove(T(), {1, 1, 0}, 0.5f), "b"));
    EXPECT_TRUE(seq.IsActive());
    Run(0.25f);
    EXPECT_TRUE(Near(T().localPosition, {1, 0.5f, 0}));
    seq.Complete();  // the running piece jumps to its end
    EXPECT_TRUE(Near(T().localPosition, {1, 1, 0}));

    // The joined piece starts from {1, 1, 0} and is killed halfway, so it never logs "c" and
    // leaves the object wherever it was.
    seq.Join(Linear(tween::LocalMove(T(), {0, 0, 0}, 0.5f), "c"));
    Run(0.25f);
    seq.Kill();
    const glm::vec3 at = T().localPosition;
    Run(1.f);
    EXPECT_TRUE(Near(T().localPosition, at));
    seq.Join(Linear(tween::LocalMove(T(), {0, 0, 9}, 0.5f), "d"));
    // Exactly the length of "d", so it must start at once, with no delay left over from the killed
    // piece.
    Run(0.5f);
    EXPECT_TRUE(Near(T().localPosition, {0, 0, 9}));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(SequenceFixture, NestedTweenStopsPlayingOnItsOwnAndDeadTargetsAreSkipped) {
    auto* other = scene.CreateGameObject("other");
    auto seq = tween::NewSequence(scene);
    seq.AppendInterval(0.5f)
        .Append(tween::LocalMove(other->transform(), {1, 0, 0}, 0.5f))
        .Append(Linear(tween::LocalMove(T(), {4, 0, 0}, 0.5f), "mine"));
    Run(0.25f);
    EXPECT_EQ(other->transform().localPosition.x, 0.f);  // waits for its slot in the sequence
    scene.Destroy(other);
    // Reaches 1.5, the end of the third slot, so "mine" must finish even though the target of the
    // piece before it is gone.
    Run(1.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"mine"}));
    EXPECT_EQ(T().localPosition.x, 4.f);
}

TEST_F(SequenceFixture, ASequenceCannotHoldItselfOrAnotherSequencesPiece) {
    auto a = tween::NewSequence(scene);
    auto b = tween::NewSequence(scene);
    auto move = tween::LocalMove(T(), {1, 0, 0}, 0.5f);
    // The first sequence to take a piece keeps it: b ignores the move but accepts a, and a refuses
    // itself. Were either refusal missing, a duration below would be 1 instead of 0.5.
    a.Append(move);
    b.Append(move).Append(a);
    a.Append(a);
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.5f);  // only a, which holds the move
    // Playing b drives a, which drives the move, so the object still arrives through two levels of
    // nesting.
    Run(1.f);
    EXPECT_EQ(T().localPosition.x, 1.f);
}

}  // namespace
