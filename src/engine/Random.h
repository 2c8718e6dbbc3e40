#pragma once
// Seedable uniform random source (PCG32), the same sequence on every platform.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    /// Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Float in [min, max], both ends reachable.
    float Range(float min, float max);
    /// Float in [0, 1], both ends reachable.
    float value();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
