/*
 * Checks how save requests are merged into storage passes by playing the browser's part by hand,
 * with no real storage or event loop. A save may queue a tick, the tick may start a pass, and a
 * pass's end may start a follow-up; a page hide starts one directly. The coalescer only answers
 * whether to act, and the harness acts on it and compares version numbers. The last test mixes
 * these events at random and checks the end state.
 */
#include "engine/SyncCoalescer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace {

// The browser's side around the coalescer: saves bump a version, a pass copies the version
// current when it starts (the worst case: IDBFS reads the files a little later) and lands
// it when it ends, passes end in the order they started.
struct Mirror {
    engine::SyncCoalescer c;
    int saved = 0;
    int mirrored = 0;
    int passes = 0;
    int ownPasses = 0;  // started by the coalescer, not by a page hide
    bool tickQueued = false;
    std::deque<int> running;

    void Save() {
        if (c.Request()) {
            EXPECT_FALSE(tickQueued) << "a second tick was queued";
            tickQueued = true;
        }
    }
    void SaveVersion() {
        ++saved;
        Save();
    }
    void Start() {
        // The version is fixed here, so a save made while this pass runs needs a later pass to be
        // mirrored.
        running.push_back(saved);
        ++passes;
    }
    void StartOwn() {
        EXPECT_TRUE(running.empty()) << "the coalescer started a pass beside a running one";
        ++ownPasses;
        Start();
    }
    void Tick() {
        if (!tickQueued) return;
        tickQueued = false;
        if (c.OnTick()) StartOwn();
    }
    void Finish(bool ok = true) {
        if (running.empty()) return;
        if (ok) mirrored = std::max(mirrored, running.front());
        // Popped before the coalescer is told, because a follow-up begins inside this call and
        // StartOwn expects nothing else running.
        running.pop_front();
        if (c.OnSyncDone(ok)) StartOwn();
    }
    void Hide() {
        c.StartNow();
        // Start rather than StartOwn: a hide may overlap a running pass and must not count in
        // ownPasses.
        Start();
    }
    void Drain() {
        // The bound makes a coalescer that keeps asking for passes fail the checks instead of
        // hanging the test.
        for (int guard = 0; guard < 100 && (tickQueued || !running.empty()); ++guard) {
            Tick();
            Finish();
        }
    }
};

TEST(SyncCoalescer, ABurstOfSavesInOneFrameMakesOnePass) {
    Mirror m;
    for (int i = 0; i < 5; ++i) m.SaveVersion();
    EXPECT_TRUE(m.tickQueued);
    EXPECT_EQ(m.passes, 0) << "no pass before the tick";
    m.Tick();
    EXPECT_TRUE(m.c.syncing());
    m.Finish();
    EXPECT_EQ(m.passes, 1);
    EXPECT_EQ(m.mirrored, 5);
    EXPECT_FALSE(m.c.syncing());
    EXPECT_EQ(m.c.completed(), 1);
}

TEST(SyncCoalescer, SavesDuringAPassMakeExactlyOneMore) {
    Mirror m;
    m.SaveVersion();
    m.Tick();
    for (int i = 0; i < 3; ++i) m.SaveVersion();
    EXPECT_FALSE(m.tickQueued) << "the running pass's end picks them up";
    m.Finish();
    EXPECT_EQ(m.passes, 2);
    m.Finish();
    EXPECT_EQ(m.passes, 2);
    // The first pass copied version 1; the follow-up began with saved at 4.
    EXPECT_EQ(m.mirrored, 4);
    EXPECT_FALSE(m.c.pending());
}

TEST(SyncCoalescer, PageHideStartsAtOnceAndCoversTheQueuedSaves) {
    Mirror queued;  // saves waiting for their tick
    queued.SaveVersion();
    queued.Hide();
    // The tick queued before the hide still arrives, and must not start a second pass.
    queued.Tick();
    queued.Finish();
    EXPECT_EQ(queued.passes, 1);
    EXPECT_EQ(queued.mirrored, 1);

    Mirror running;  // a pass already running: a second one starts beside it
    running.SaveVersion();
    running.Tick();
    running.SaveVersion();
    running.Hide();
    EXPECT_EQ(running.passes, 2);
    running.SaveVersion();  // after the hide's pass started
    // The passes hold versions 1 and 2. This lands 1; the next Finish lands 2 and starts the third
    // pass, which copies 3.
    running.Finish();
    EXPECT_EQ(running.passes, 2) << "no follow-up while the hide's pass runs";
    running.Finish();
    EXPECT_EQ(running.passes, 3);
    running.Finish();
    EXPECT_EQ(running.mirrored, 3);
    EXPECT_EQ(running.c.completed(), 3);
}

TEST(SyncCoalescer, AFailedPassIsReportedAndTheNextSaveRetries) {
    Mirror m;
    m.SaveVersion();
    m.Tick();
    m.Finish(false);
    EXPECT_FALSE(m.c.lastOk());
    EXPECT_EQ(m.c.completed(), 1);
    EXPECT_FALSE(m.tickQueued);
    EXPECT_TRUE(m.running.empty()) << "no retry loop on a failing storage";
    m.SaveVersion();
    m.Tick();
    m.Finish();
    EXPECT_TRUE(m.c.lastOk());
    EXPECT_EQ(m.mirrored, 2);
}

TEST(SyncCoalescer, NoSaveIsLeftUnmirroredInAnyOrderOfEvents) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Mirror m;
        // A fixed seed replays the same event sequence, so a reported seed is enough to reproduce
        // a failure.
        std::mt19937 rng(seed);
        for (int step = 0; step < 400; ++step) {
            switch (rng() % 7) {
                case 0:
                case 1:
                case 2:
                    m.SaveVersion();
                    break;
                case 3:
                case 4:
                    m.Tick();
                    break;
                case 5:
                    // Passes always succeed here: a failed last one would wait for another save,
                    // leaving mirrored behind.
                    m.Finish();
                    break;
                default:
                    if (rng() % 8 == 0) m.Hide();
            }
        }
        m.Drain();
        EXPECT_EQ(m.mirrored, m.saved) << "seed " << seed;
        EXPECT_FALSE(m.c.syncing()) << "seed " << seed;
        EXPECT_FALSE(m.c.pending()) << "seed " << seed;
        EXPECT_LE(m.ownPasses, m.saved) << "seed " << seed << ": a pass without a save before it";
    }
}

}  // namespace
