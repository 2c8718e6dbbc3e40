#pragma once
#include <cstdint>

namespace game {

enum class TaskType : std::int32_t { None = 0, Collect = 1, Destroy = 2, GetHero = 3, ViewingAds = 4 };

/// Highest TaskType value; the stored numbers run from 0 to this.
inline constexpr int TaskTypeMax = 4;

}  // namespace game
