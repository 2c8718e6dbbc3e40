#pragma once
// Turns a catalogue level into the road curve and asks the object placer to build the rest.
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/WorldType.h"
#include "path/BezierPath.h"

namespace path {
class RoadPath;
}

namespace game {

class CurrentLevel;
class DependencyContainer;
class LevelsStorage;
class ObjectPlacer;
class PlayerStorage;

class LevelGenerator : public engine::Component {
public:
    // Authored.
    DependencyContainer* dependencyContainer = nullptr;
    engine::Ref<path::RoadPath> roadPath;
    game::LevelsStorage* levelsStorage = nullptr;
    PlayerStorage* playerStorage = nullptr;
    CurrentLevel* currentLevelSO = nullptr;
    int lvlToEdit = 1;                                         // authoring: 1-based level SavePoints writes
    game::WorldType worldToEdit = game::WorldType::Primitive;  // authoring
    bool closedLoop = false;

    engine::Ref<game::ObjectPlacer> objectPlacer;
    path::BezierPath cashedPath;
    std::vector<glm::vec3> newPoints;

    game::LevelsStorage* LevelsStorage() const { return levelsStorage; }

    void Awake() override;
    void OnDisable() override;
    /// RunGame: takes the object placer from the container.
    void Init();
    /// Start-up: destroys whatever is left under the road, walls, mountains and coins holders.
    void CleanLvl();
    /// Builds level levelID (1-based) of the profile's world.
    void GenerateLevel(int levelID);
    /// Builds level levelID (1-based) of the given world (authoring).
    void GenerateLevel(int levelID, game::WorldType worldType);
    /// Authoring: stores the anchors of the curve built last as level lvlToEdit of worldToEdit.
    void SavePoints();

private:
    game::ObjectPlacer* Placer();
    bool subscribed_ = false;
};

}  // namespace game
