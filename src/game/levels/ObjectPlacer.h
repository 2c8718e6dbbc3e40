#pragma once
// Lays out a level along the road: road surface or pieces, gates, water, mountains, walls,
// coins and the key. Owns every object it places; road pieces and mountains are reused
// in place between levels of one world; walls, coins, gates and the other worlds' pieces
// go back to their templates' pools and come out of them as new ones would.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/levels/Obstacle.h"
#include "game/levels/WallType.h"

namespace path {
class RoadPath;
class RoadMeshCreator;
}  // namespace path

namespace game {

class CoinBehaviour;
class CurrentLevel;
class DependencyContainer;
class GameStorage;
class Key;
class LevelsStorage;
class ObstaclePrefabData;
class PlayerStorage;
struct World;

class ObjectPlacer : public engine::Component {
public:
    using Walls = std::vector<engine::Ref<ObstaclePrefabData>>;
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    // Authored.
    engine::Ref<path::RoadPath> roadPath;
    LevelsStorage* levelsStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    CurrentLevel* currentLevelSO = nullptr;
    GameStorage* gameStorage = nullptr;
    DependencyContainer* dependencyContainer = nullptr;
    engine::Ref<engine::GameObject> waterPlane;
    engine::Ref<path::RoadMeshCreator> roadMeshCreator;
    engine::Ref<engine::GameObject> roadHolder, wallsHolder, mountainsHolder, coinsHolder;
    std::shared_ptr<const engine::Mesh> miningMountainMesh, villageMountainMesh;
    /// Seed of the placer's own generator (coin gaps, bonus arcs); set from the run's seed.
    std::uint64_t randSeed = 0x5eed;

    // Road state.
    Objects miningRoadPieces, villageRoadPieces;
    Objects miningMountains, villageMountains;
    engine::Ref<engine::GameObject> finishEnvironment, start, finish;
    float roadSpacing = 0.f;
    float mountainSpacing = 0.f;
    int currentRoadPieceRepeatAmount = 0;
    int worldIndex = 0;

    // Wall and pickup state; previousWall*, previousWallType, destroyableWallsInRaw,
    // wallsSpacing and coinSize carry over from one build to the next.
    engine::Random rand;
    Walls primitiveWalls, miningWalls, villageWalls, bonusWalls;
    int wallOffsetFromStart = 0;
    int wallOffsetFromFinish = 0;
    int wallsInParabola = 0;
    std::vector<float> offsetsY;
    float wallsSpacing = 0.f;
    bool hasPreviousWall = false;  // the previous wall may be gone; only its type is kept
    WallType previousWallWallType = WallType::Destroyable;
    WallType previousWallType = WallType::Destroyable;
    WallType currentWallType = WallType::Destroyable;
    int destroyableWallsInRaw = 0;
    bool isParabolicSpawning = false;
    int currentWallInParabola = 0;
    std::vector<engine::Ref<CoinBehaviour>> coinsList;
    engine::Ref<Key> key;
    float coinSize = 0.f;
    float coinOffset = 0.f;

    void Awake() override;
    /// Copies the spacing settings from the catalogue.
    void LoadParamsFromStorage();

    /// Builds everything for the curve now in the road path.
    void CreateEnvironment();
    void CleanRoadList();
    void CleanMountainsList();
    void CleanWallsList();
    void CleanCoinsList();

    /// Places the level's walls into wallsList from the two kinds of wall.
    void PlaceWalls(Walls& wallsList, const std::vector<Obstacle>& wallsPrefabs,
                    const std::vector<Obstacle>& trapPrefabs);
    /// The key and the coin rows.
    void PlacePickups();
    void HideWalls();
    void HideCoins();

    bool IsPlayerNewbie() const;
    bool IsFarEnoughFromStart(float d) const;
    bool IsCloseEnoughToFinish(float d) const;
    bool CanPlaceUndestroyable() const;

    /// Depth (z size of the rendered bounds) of a template, measured once per name.
    float TemplateDepth(const std::string& templateName);

private:
    /// A turn about the vertical axis only, to face along forward.
    static glm::quat YawOnly(const glm::vec3& forward);
    path::RoadPath* Road() const;
    const path::RoadPath* WallRoad() const;
    float PathLength() const;
    /// Road distance of the road point nearest to p, which was placed at (or above) road
    /// distance placedAt: only the pieces next to placedAt are measured, which gives the
    /// point a search of the whole road gives, since no road comes back near itself.
    float RoadDistanceOf(const glm::vec3& p, float placedAt) const;
    const World* CurrentWorld() const;
    bool IsBonusLevel() const;

    // Road half.
    void PrimitiveRoad(const World& world);
    void MiningRoad(const World& world);
    void VillageRoad(const World& world);
    void HideRoad();
    void HideMountains();
    void PlaceMountains(const World& world, Objects& list);
    float PlaceStartFinish(float d, const std::string& templateName);
    float SetRoadParams(engine::GameObject* go, float d, float step);
    engine::GameObject* Spawn(const std::string& templateName, engine::GameObject* parent);
    /// An instance of a template that returns to its pool when it is taken down.
    engine::GameObject* Reuse(const std::string& templateName, engine::GameObject* parent);
    void Pose(engine::GameObject* go, float d, float lift = 0.f);
    /// Adds to released_ for one release (back to the templates' pools, or destroyed for
    /// templates without one) and empties the list or handle.
    void Gather(Objects& list);
    void Gather(engine::Ref<engine::GameObject>& one);
    void ReleaseObject(engine::GameObject* go);
    static void DeactivateAll(Objects& list);
    void DestroyChildren(engine::GameObject* holder);
    void DestroyObject(engine::GameObject* go);

    // Wall half.
    void PlaceOrdinaryWalls(Walls& wallsList, const std::vector<Obstacle>& wallsPrefabs,
                            const std::vector<Obstacle>& trapPrefabs, float length);
    void PlaceBonusWalls(Walls& wallsList, const std::vector<Obstacle>& bonusPrefabs, float length);
    WallType GetRandomPrefabType(float d);
    void CountWallSpacing(WallType thisWall);
    void Record(ObstaclePrefabData* wall, float placedAt);
    ObstaclePrefabData* SpawnWall(const Obstacle& kind, Walls& wallsList);
    void PlaceKey();
    void PlaceCoins();
    void SpawnCoin(float distance, float height, bool raised);
    int EngineRange(int a, int b);  // inclusive at both ends

    std::map<std::string, float> templateDepths_;
    std::vector<engine::GameObject*> released_;  // kept for its capacity
    engine::Ref<engine::GameObject> probe_;
};

}  // namespace game
