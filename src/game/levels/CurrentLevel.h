#pragma once
// The level being played: its catalogue entry, placed walls and pickups, finish, and how
// the run ended.
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "game/core/LevelResult.h"
#include "game/levels/Level.h"
#include "game/levels/ObstacleDTO.h"

namespace engine {
class Time;
}

namespace game {

class CoinBehaviour;
class Key;
class PlayerStorage;

class CurrentLevel {
public:
    std::vector<ObstacleDTO> obstacles;
    std::vector<ObstacleDTO> UndestroyableObstacles;
    std::vector<engine::Ref<CoinBehaviour>> coins;
    PlayerStorage* playerStorage = nullptr;  // authored
    const engine::Time* time = nullptr;      // authored: the scene's clocks
    Level currentLevel;
    engine::Ref<Key> key;
    float finishDist = 0.f;
    int progress = 0;
    float timePlayed = 0.f;
    bool isBonus = false;
    int LevelID = 0;
    LevelResult EndType = LevelResult::win;

    const std::vector<ObstacleDTO>& Obstacles() const { return obstacles; }
    const std::vector<engine::Ref<CoinBehaviour>>& Coins() const { return coins; }
    int Progress() const { return progress; }
    float TimePlayed() const { return timePlayed; }
    bool IsBonus() const { return isBonus; }

    /// StartLvl: notes whether this is a bonus level and the game time the run began.
    void OnStartLvl();
    /// Empties the walls and coins before a new level is placed.
    void Reset();
    /// Run's end at road distance playerPos: play time, progress (half to even) and result.
    void CountProgress(float playerPos);
    /// The level has a key and it was collected.
    bool KeyIsPickUp() const;
    /// Road distance of the nearest undestroyable wall; none when the level has none.
    std::optional<float> GetDistanceToFirstUndestroyableWall() const;

private:
    double Now() const;
};

}  // namespace game
