/*
 * Converts between system_clock and file time by shifting the tick count between the 1970 and 1601
 * starting points.
 */
#include "game/profile/JsonDateTime.h"

namespace game {

namespace {
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, JsonDateTime::TicksPerSecond>>;
}

JsonDateTime JsonDateTime::FromDateTime(std::chrono::system_clock::time_point date) {
    // One second after the Unix epoch is 10,000,000 ticks here and is stored as
    // 116,444,736,010,000,000.
    const auto sinceUnix = std::chrono::duration_cast<Ticks>(date.time_since_epoch()).count();
    return JsonDateTime{sinceUnix + UnixEpochTicks};
}

std::chrono::system_clock::time_point JsonDateTime::ToDateTime() const {
    // Negative for instants before 1970.
    const Ticks sinceUnix(value - UnixEpochTicks);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceUnix));
}

std::int64_t JsonDateTime::UtcNowTicks() { return FromDateTime(std::chrono::system_clock::now()).value; }

}  // namespace game
