#pragma once
#include <cstdint>

namespace game {

/// How a run ended.
enum class LevelResult : std::int32_t { win = 0, lose = 1, leave = 2, skipped = 3 };

}  // namespace game
