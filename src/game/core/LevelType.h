#pragma once
#include <cstdint>

namespace game {

/// Kind of a level as analytics reports it.
enum class LevelType : std::int32_t { normal = 0, bonus = 1 };

}  // namespace game
