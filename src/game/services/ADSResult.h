#pragma once
#include <cstdint>

namespace game {

/// Outcome of a video step, as reported to analytics.
enum class ADSResult : std::int32_t {
    success = 0,
    not_available = 1,
    too_early = 2,
    canceled = 3,
    watched = 4,
    clicked = 5,
    start = 6,
};

const char* ToString(ADSResult r);

}  // namespace game
