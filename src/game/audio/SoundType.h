#pragma once
#include <cstdint>

namespace game {

/// Every sound the game asks for; the numbers are part of the authored wall catalogue.
enum class SoundType : std::int32_t {
    MainMelody = 0,
    BtnStartGame = 1,
    BtnStartGame2 = 2,
    BtnUpdateBoosts = 3,
    HitWall = 4,
    Destruction = 5,
    SpawnCoins = 6,
    FuryActive = 7,
    EndLevel = 8,
    LostLevel = 9,
    JumpPlayer = 10,
    JumpStart = 11,
    CoinPickup = 12,
    ButtonClick = 13,
    WallDestroy = 14,
    TrapDestroy = 15,
    SpikeTriggered = 16,
    TrapTriggered = 17,
};

inline constexpr int SoundTypeCount = 18;

/// The enumerator's name ("CoinPickup"); "MainMelody" for a value out of range.
const char* ToString(SoundType t);

}  // namespace game
