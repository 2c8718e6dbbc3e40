#include "engine/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the mapping identical on every platform.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32u;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

float Random::value() { return static_cast<float>(NextUInt() >> 8u) / static_cast<float>((1u << 24u) - 1u); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
