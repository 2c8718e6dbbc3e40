#pragma once
#include <cstdint>

namespace game {

/// What a flying pickup icon shows.
enum class LootType : std::int32_t { None = 0, Coin = 1, Key = 2 };

}  // namespace game
