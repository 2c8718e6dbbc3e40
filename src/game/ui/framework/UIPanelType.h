/*
 * Names the panel kinds, with explicit values in a fixed 32-bit type.
 */
#pragma once
#include <cstdint>

namespace game {

enum class UIPanelType : std::int32_t {
    None = 0,
    LevelResult = 1,
    Promo = 2,
    RateUs = 3,
    Shop = 4,
    OfflineReward = 5,
    Main = 6,
    Game = 7,
    Boxes = 8,
    Tasks = 9,
};

}  // namespace game
