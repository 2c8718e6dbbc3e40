/*
 * Looks up a sound type's name in a table indexed by its number, so the names must stay in
 * enumerator order.
 */
#include "game/audio/SoundType.h"

namespace game {

const char* ToString(SoundType t) {
    static const char* const kNames[SoundTypeCount] = {
        "MainMelody", "BtnStartGame", "BtnStartGame2", "BtnUpdateBoosts", "HitWall",        "Destruction",
        "SpawnCoins", "FuryActive",   "EndLevel",      "LostLevel",       "JumpPlayer",     "JumpStart",
        "CoinPickup", "ButtonClick",  "WallDestroy",   "TrapDestroy",     "SpikeTriggered", "TrapTriggered",
    };
    const int i = static_cast<int>(t);
    // Values such as -1 or 18 take entry 0 instead of reading outside the table.
    return i >= 0 && i < SoundTypeCount ? kNames[i] : kNames[0];
}

}  // namespace game
