#include "app/FramePacer.h"

#include <cmath>

namespace app {

FramePacer::FramePacer(double refreshHz) {
    const double hz = std::isfinite(refreshHz) && refreshHz > 0.0 ? refreshHz : kUnknownRefreshHz;
    // Rounded up: rounding down would let a few frames too many through each second.
    interval_ = std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += interval_;
    if (next_ < now) next_ = now;  // late: go at once, and owe nothing
    return next_;
}

}  // namespace app
