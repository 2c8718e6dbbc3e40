#pragma once
#include <cstdint>

namespace game {

/// The worlds in play order; a world's position in the catalogue equals its value.
enum class WorldType : std::int32_t { Primitive = 0, Mining = 1, Third = 2 };

/// Number of worlds (the names of WorldType).
inline constexpr int WorldTypeCount = 3;

/// Levels per world; fixed here, independent of the menu's maxLevelCountInWorld.
inline constexpr std::int32_t LevelsPerWorld = 20;

}  // namespace game
