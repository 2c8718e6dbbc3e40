#pragma once
// A UTC instant as the save text stores it: a file time, 100-nanosecond ticks since
// 1601-01-01 00:00:00 UTC. 0 means never set.
#include <chrono>
#include <cstdint>
#include <limits>

namespace game {

struct JsonDateTime {
    std::int64_t value = 0;

    /// Ticks per second of a file time.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    /// Ticks from 1601-01-01 to the Unix epoch 1970-01-01.
    static constexpr std::int64_t UnixEpochTicks = 116'444'736'000'000'000;

    /// The file time of a date (truncated to whole ticks).
    static JsonDateTime FromDateTime(std::chrono::system_clock::time_point date);
    /// The date of this file time.
    std::chrono::system_clock::time_point ToDateTime() const;
    /// later - earlier in ticks, stopping at the 64-bit limits: a stored time is outside
    /// input and may be anywhere.
    static std::int64_t TicksBetween(std::int64_t earlier, std::int64_t later) {
        std::int64_t d = 0;
        if (!__builtin_sub_overflow(later, earlier, &d)) return d;
        return later > earlier ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    /// The current UTC time as a file time.
    static std::int64_t UtcNowTicks();

    bool operator==(const JsonDateTime&) const = default;
};

}  // namespace game
