#pragma once
#include <cstdint>

namespace game {

enum class SkinType : std::int32_t {
    None = 0,
    Alpha = 1,
    Beta = 2,
    Gamma = 3,
    Delta = 4,
    Epsilon = 5,
    Zeta = 6,
    Eta = 7,
    Theta = 8,
    Iota = 9,
    Kappa = 10,
};

/// Highest SkinType value; the stored numbers run from 0 to this.
inline constexpr int SkinTypeMax = 10;

}  // namespace game
