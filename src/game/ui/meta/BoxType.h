#pragma once
#include <cstdint>

namespace game {

/// Content of a box: coins, a skin of an owned hero, or more coins.
enum class BoxType : std::int32_t { None = 0, Normal = 1, Hero = 2, Improved = 3 };

}  // namespace game
