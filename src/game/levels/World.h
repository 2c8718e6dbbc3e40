#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Mesh.h"
#include "game/core/WorldType.h"
#include "game/levels/Level.h"
#include "game/levels/Obstacle.h"

namespace game {

/// One world of the catalogue. Templates are named; meshes are shared engine data.
struct World {
    game::WorldType worldType = game::WorldType::Primitive;
    std::vector<Level> levels;
    std::string startPrefab;
    std::string finishPrefab;
    std::vector<std::string> roadPrefabs;
    std::shared_ptr<const engine::Mesh> roadSpacing;  // its depth is one village road piece
    std::string roadSpacingName;
    std::vector<std::string> decorationPrefabs;
    std::string finishDecorationPrefab;
    std::vector<Obstacle> traps;
    std::vector<Obstacle> walls;

    game::WorldType WorldType() const { return worldType; }
    const std::vector<Level>& Levels() const { return levels; }
    const std::string& StartPrefab() const { return startPrefab; }
    const std::string& FinishPrefab() const { return finishPrefab; }
    const std::vector<std::string>& RoadPrefabs() const { return roadPrefabs; }
    const std::shared_ptr<const engine::Mesh>& RoadSpacing() const { return roadSpacing; }
    const std::vector<std::string>& DecorationPrefabs() const { return decorationPrefabs; }
    const std::string& FinishDecorationPrefab() const { return finishDecorationPrefab; }
    const std::vector<Obstacle>& Traps() const { return traps; }
    const std::vector<Obstacle>& Walls() const { return walls; }

    /// Authoring: replaces the points of level lvlToEdit (0-based) or, when that level does
    /// not exist yet, appends item; indices outside 0..19 change nothing.
    void AddNewElement(const Level& item, int lvlToEdit, game::WorldType type);
};

}  // namespace game
