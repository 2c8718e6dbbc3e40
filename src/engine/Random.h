#pragma once
// Seedable uniform random source (PCG32), the same sequence on every platform.
// The draws are inline: particles take several per puff.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    /// Integer in [min, max); min when max <= min.
    int Range(int min, int max) {
        if (max <= min) return min;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        // Multiply-shift keeps the mapping identical on every platform.
        const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32u;
        return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
    }
    /// Float in [min, max], both ends reachable.
    float Range(float min, float max) { return min + (max - min) * value(); }
    /// Float in [0, 1], both ends reachable.
    float value() { return static_cast<float>(NextUInt() >> 8u) / static_cast<float>((1u << 24u) - 1u); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
