/*
 * Looks up a catalogue level, records it as the current one, turns its anchors into a Bezier curve
 * for the road and then has the object placer build on it. The placer comes from the dependency
 * container, and it is fetched on demand because GameManager builds the first level before raising
 * RunGame, when Init has not run yet.
 */
#include "game/levels/LevelGenerator.h"

#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/LevelsStorage.h"
#include "game/levels/ObjectPlacer.h"
#include "game/profile/PlayerStorage.h"
#include "path/RoadPath.h"

namespace game {

void LevelGenerator::Awake() {
    if (dependencyContainer) {
        dependencyContainer->LevelGenerator = this;
        dependencyContainer->RoadPath = roadPath;
    }
    GameManager::RunGame.Subscribe(this, &LevelGenerator::Init);
    subscribed_ = true;
}

void LevelGenerator::OnDisable() {
    if (!subscribed_) return;
    GameManager::RunGame.Unsubscribe(this, &LevelGenerator::Init);
    subscribed_ = false;
}

void LevelGenerator::Init() {
    if (dependencyContainer) objectPlacer = dependencyContainer->ObjectPlacer;
}

game::ObjectPlacer* LevelGenerator::Placer() {
    if (!objectPlacer && dependencyContainer) objectPlacer = dependencyContainer->ObjectPlacer;
    return objectPlacer.Get();
}

void LevelGenerator::CleanLvl() {
    if (dependencyContainer) objectPlacer = dependencyContainer->ObjectPlacer;
    game::ObjectPlacer* placer = objectPlacer.Get();
    if (!placer) return;
    placer->CleanWallsList();
    placer->CleanRoadList();
    placer->CleanMountainsList();
    placer->CleanCoinsList();
}

void LevelGenerator::GenerateLevel(int levelID) {
    const WorldType world = playerStorage ? playerStorage->ConcretePlayer().worldType : WorldType::Primitive;
    GenerateLevel(levelID, world);
}

void LevelGenerator::GenerateLevel(int levelID, game::WorldType worldType) {
    if (!levelsStorage) return;
    const World* world = levelsStorage->WorldAt(worldType);
    if (!world || world->Levels().empty()) return;
    // A level number outside the world is an authoring fault; keep the previous level.
    const int index = levelID - 1;
    // Numbers are 1-based and indices 0-based: in a world of 20 levels, 20 gives index 19 and
    // passes, while 0 and 21 are refused before anything changes.
    if (index < 0 || static_cast<std::size_t>(index) >= world->Levels().size()) return;
    const Level& level = world->Levels()[static_cast<std::size_t>(index)];
    if (currentLevelSO) {
        currentLevelSO->currentLevel = level;
        currentLevelSO->LevelID = index;
    }
    cashedPath = path::BezierPath(level.Points(), closedLoop);
    if (path::RoadPath* road = roadPath.Get()) road->SetBezierPath(cashedPath);
    // This goes last, so the placer starts with the current level and the road curve already
    // replaced.
    if (game::ObjectPlacer* placer = Placer()) placer->CreateEnvironment();
}

void LevelGenerator::SavePoints() {
    if (!levelsStorage) return;
    newPoints.clear();
    // In a cubic curve two control points follow each anchor, so anchors sit at 0, 3, 6 and so on.
    for (int k = 0; k < cashedPath.NumAnchorPoints(); ++k) newPoints.push_back(cashedPath.GetPoint(3 * k));
    Level level;
    level.points = newPoints;
    levelsStorage->AddNewElement(level, worldToEdit, lvlToEdit - 1);
}

}  // namespace game
