#pragma once
// Keeps the desktop window from drawing faster than its display. With vsync honoured the
// buffer swap already waits and the pacer never has to; without it (some drivers, Xvfb)
// the loop would draw as fast as the CPU goes. The browser paces its own frames.
#include <chrono>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// The rate used when the display does not say its refresh.
    static constexpr double kUnknownRefreshHz = 60.0;

    /// refreshHz: the display's refresh; 0 (or anything not positive) when unknown.
    explicit FramePacer(double refreshHz);

    /// The moment the next frame may start, for a frame that ends at now. Deadlines follow
    /// one another by one interval, so oversleeping a little does not slow the rate; a late
    /// frame is followed at once, and the count goes on from there instead of catching up
    /// with a burst.
    Clock::time_point Next(Clock::time_point now);

    Clock::duration interval() const { return interval_; }

private:
    Clock::duration interval_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace app
