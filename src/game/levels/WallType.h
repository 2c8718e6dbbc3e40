#pragma once
#include <cstdint>

namespace game {

/// A destroyable wall breaks when the hero runs into it; an undestroyable one is a trap.
enum class WallType : std::int32_t { Destroyable = 0, Undestroyable = 1 };

}  // namespace game
