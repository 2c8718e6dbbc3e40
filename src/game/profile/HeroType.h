#pragma once
#include <cstdint>

namespace game {

enum class HeroType : std::int32_t {
    None = 0,
    Puppet = 1,
    Nulk = 2,
    Thor = 3,
    CaptainAmerica = 4,
    Collos = 5,
    NulkBuster = 6,
    Vanos = 7,
    Vinom = 8,
    Jager = 9,
};

/// Highest HeroType value; the stored numbers run from 0 to this.
inline constexpr int HeroTypeMax = 9;

}  // namespace game
