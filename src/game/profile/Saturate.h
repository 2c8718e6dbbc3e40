#pragma once
// 32-bit money arithmetic that stops at the limits instead of wrapping: a stored profile
// is outside input, and a counter near the limit must not turn negative.
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

inline std::int32_t SaturateToInt32(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(static_cast<std::int64_t>(a) + b);
}

inline std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(static_cast<std::int64_t>(a) - b);
}

inline std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(static_cast<std::int64_t>(a) * b);
}

/// A float truncated toward zero, clamped to the int32 range (NaN gives 0).
inline std::int32_t TruncateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace game
