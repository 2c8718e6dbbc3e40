#pragma once
#include <cstdint>

namespace game {

/// The three upgrades of the main menu's boosts group.
enum class UIBonusElementType : std::int32_t { SpeedFury = 0, TimeFury = 1, OfflineMoney = 2 };

}  // namespace game
