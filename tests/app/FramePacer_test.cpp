#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using app::FramePacer;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// Frames drawn in one second of a loop whose frames take `work` each and that sleeps until
// the pacer's deadline (oversleeping by `overshoot`).
int FramesInASecond(FramePacer& pacer, Clock::duration work, Clock::duration overshoot = 0ns) {
    Clock::time_point t{};
    const Clock::time_point end = t + 1s;
    int frames = 0;
    while (t < end && frames < 100000) {
        ++frames;
        t += work;
        const Clock::time_point due = pacer.Next(t);
        t = std::max(t, due + overshoot);
    }
    return frames;
}

TEST(FramePacer, NeverFasterThanTheRefreshAndSixtyWhenItIsUnknown) {
    struct Case {
        double hz;
        int frames;
    };
    // A display's refresh; unknown (0, negative, not a number) is 60.
    const Case cases[] = {{60, 60}, {144, 144}, {75, 75}, {0, 60}, {-1, 60}, {std::nan(""), 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        FramePacer free(c.hz);
        EXPECT_EQ(FramesInASecond(free, 0ns), c.frames) << "frames that cost nothing";
        FramePacer late(c.hz);
        EXPECT_EQ(FramesInASecond(late, 1ms, 300us), c.frames) << "oversleeping does not slow the rate";
    }
}

TEST(FramePacer, LateFramesGoAtOnceWithoutABurstAfter) {
    FramePacer pacer(60);
    const Clock::time_point t0{};
    const Clock::time_point due = pacer.Next(t0);
    EXPECT_EQ(due - t0, pacer.interval());
    // A stall of half a second: the next frame starts at once, the one after a whole
    // interval later.
    const Clock::time_point stalled = due + 500ms;
    EXPECT_EQ(pacer.Next(stalled), stalled);
    EXPECT_EQ(pacer.Next(stalled + 1ms) - stalled, pacer.interval());
    // Frames slower than the refresh are never held back.
    FramePacer slow(60);
    Clock::time_point t{};
    for (int i = 0; i < 10; ++i) {
        t += 40ms;
        EXPECT_EQ(slow.Next(t), i == 0 ? t + slow.interval() : t) << i;
    }
}

}  // namespace
