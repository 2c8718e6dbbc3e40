#pragma once
// The run's analytics reports with the level facts every report shares (level number across
// worlds, attempts, loop, level type, world).
#include "game/core/LevelResult.h"

namespace game {

struct Player;

class RunAnalytics {
public:
    /// Level number counted across worlds: playerCurrentLevel + 20 x world.
    static int LevelNumber(const Player& p);
    static void LevelStart(const Player& p);
    /// timePlayed is cut to whole seconds toward zero.
    static void LevelFinish(const Player& p, LevelResult result, float timePlayed, int progress);
    static void LevelSkipped(const Player& p, float timePlayed, int progress);
};

}  // namespace game
