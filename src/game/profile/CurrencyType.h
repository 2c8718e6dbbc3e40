/*
 * Numbers the currency kinds explicitly, so reordering the names keeps their values.
 */
#pragma once
#include <cstdint>

namespace game {

enum class CurrencyType : std::int32_t { None = 0, SoftCoin = 1, HardCoin = 2, KeyCoin = 3 };

}  // namespace game
