#pragma once
// The level catalogue: the worlds and the placement settings shared by all levels.
#include <string>
#include <vector>

#include "game/core/WorldType.h"
#include "game/levels/Level.h"
#include "game/levels/Obstacle.h"
#include "game/levels/World.h"

namespace game {

class LevelsStorage {
public:
    std::vector<World> listOfWorlds;
    std::vector<Obstacle> bonusWallPrefabs;
    std::string coinPrefab;
    std::string keyPrefab;
    float coinOffset = 0.5f;
    std::int32_t wallOffsetFromStart = 10;
    std::int32_t wallOffsetFromFinish = 20;
    std::int32_t wallsInParabola = 4;
    float firstUndestroyableWallFactor = 0.15f;
    float lastUndestroyableWallFactor = 0.85f;
    std::vector<float> offsetsY;

    const std::vector<World>& ListOfWorlds() const { return listOfWorlds; }
    const std::vector<Obstacle>& BonusWallPrefabs() const { return bonusWallPrefabs; }
    const std::string& CoinPrefab() const { return coinPrefab; }
    const std::string& KeyPrefab() const { return keyPrefab; }
    float CoinOffset() const { return coinOffset; }
    std::int32_t WallOffsetFromStart() const { return wallOffsetFromStart; }
    std::int32_t WallOffsetFromFinish() const { return wallOffsetFromFinish; }
    std::int32_t WallsInParabola() const { return wallsInParabola; }
    float FirstUndestroyableWallFactor() const { return firstUndestroyableWallFactor; }
    float LastUndestroyableWallFactor() const { return lastUndestroyableWallFactor; }
    const std::vector<float>& OffsetsY() const { return offsetsY; }

    /// The world at position type, or null when the catalogue lacks it.
    World* WorldAt(game::WorldType type);
    const World* WorldAt(game::WorldType type) const;

    /// Authoring: hands the level to the world of worldType (see World::AddNewElement).
    void AddNewElement(const Level& item, game::WorldType worldType, int lvlToEdit);
};

}  // namespace game
