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
        state_ = old * kMul + inc_;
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

    /// Moves on as n draws would (n <= kMaxSkip), without making them: a caller that keeps a
    /// copy from before takes those draws' values later, or never.
    static constexpr unsigned kMaxSkip = 8;
    void Skip(unsigned n) { state_ = state_ * kJumps[n].mul + inc_ * kJumps[n].add; }

private:
    static constexpr std::uint64_t kMul = 6364136223846793005ULL;
    // n steps of state * kMul + inc in one: state * kMul^n + inc * (kMul^(n-1) + ... + 1).
    struct Jump {
        std::uint64_t mul, add;
    };
    struct Jumps {
        Jump j[kMaxSkip + 1];
        constexpr const Jump& operator[](unsigned n) const { return j[n]; }
    };
    static constexpr Jumps kJumps = [] {
        Jumps t{};
        t.j[0] = {1, 0};
        for (unsigned n = 1; n <= kMaxSkip; ++n) t.j[n] = {t.j[n - 1].mul * kMul, t.j[n - 1].add * kMul + 1};
        return t;
    }();

    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
