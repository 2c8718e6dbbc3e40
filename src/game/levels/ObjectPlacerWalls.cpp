// The wall and pickup half of ObjectPlacer.
#include <algorithm>

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/levels/CoinBehaviour.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/levels/LevelsStorage.h"
#include "game/levels/ObjectPlacer.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/profile/PlayerStorage.h"
#include "path/RoadPath.h"

namespace game {

namespace {

constexpr float kBonusSpacing = 1.5f;
constexpr float kArcSpacing = 0.8f;
constexpr float kKeyHeight = 2.f;
// The coin heights are world y values that SpawnCoin writes in place of the road point's own y,
// whereas kKeyHeight is added to it.
constexpr float kCoinHeight = 0.5f;
constexpr float kRaisedCoinHeight = 1.5f;
constexpr float kTrapCoinHeight = 2.f;
// Compared with "greater than", so a player holding 2 keys can still be given another one and a
// player holding 3 cannot.
constexpr int kKeysHeldLimit = 2;
// An index, not a count: a level without traps needs at least 7 walls before it can hold a key.
constexpr std::size_t kFirstKeyWallWithoutTraps = 6;

}  // namespace

// Range leaves out its upper end, hence the b + 1. Draws come from the scene's shared generator,
// while coin gaps and bonus arcs use the placer's own rand, so neither sequence shifts the other.
int ObjectPlacer::EngineRange(int a, int b) { return scene().random().Range(a, b + 1); }

// True only while the win count is at most NewbieLevel and the current level is itself marked
// newbie. playerCurrentLevel counts from 1, so it is lowered by one and range-checked before
// indexing; missing data gives false.
bool ObjectPlacer::IsPlayerNewbie() const {
    if (!playerStorageSO || !gameStorage || !levelsStorageSO) return false;
    const auto& player = playerStorageSO->ConcretePlayer();
    if (player.playerWinsAmount > gameStorage->GameBaseParameters().NewbieLevel()) return false;
    const World* world = CurrentWorld();
    const int index = player.playerCurrentLevel - 1;
    if (!world || index < 0 || static_cast<std::size_t>(index) >= world->Levels().size()) return false;
    return world->Levels()[static_cast<std::size_t>(index)].IsNewbie();
}

// The factor is a share of the road's length: on a 200 long road with a factor of 0.1, d must
// exceed 20, and exactly 20 does not pass.
bool ObjectPlacer::IsFarEnoughFromStart(float d) const {
    const path::RoadPath* road = WallRoad();
    return levelsStorageSO && road && road->length() * levelsStorageSO->FirstUndestroyableWallFactor() < d;
}

bool ObjectPlacer::IsCloseEnoughToFinish(float d) const {
    const path::RoadPath* road = WallRoad();
    return levelsStorageSO && road && road->length() * levelsStorageSO->LastUndestroyableWallFactor() < d;
}

// Compares the traps recorded so far with the level's MaxObstacles. This works during a build
// because Record adds each trap before the next type is drawn. Missing data or a level number out
// of range counts as no room.
bool ObjectPlacer::CanPlaceUndestroyable() const {
    if (!currentLevelSO || !playerStorageSO) return false;
    const World* world = CurrentWorld();
    const int index = playerStorageSO->ConcretePlayer().playerCurrentLevel - 1;
    if (!world || index < 0 || static_cast<std::size_t>(index) >= world->Levels().size()) return false;
    const auto limit = world->Levels()[static_cast<std::size_t>(index)].MaxObstacles();
    return static_cast<std::int64_t>(currentLevelSO->UndestroyableObstacles.size()) < limit;
}

// ---- walls ----------------------------------------------------------------------------

void ObjectPlacer::HideWalls() {
    // Back to the templates' pools, where the next build takes them from.
    released_.clear();
    for (Walls* list : {&primitiveWalls, &miningWalls, &villageWalls, &bonusWalls}) {
        for (auto& w : *list)
            if (ObstaclePrefabData* wall = w.Get()) released_.push_back(wall->gameObject());
        list->clear();
    }
    scene().prefabs().Release(released_);
}

// Destroys what hangs under the holder instead of pooling it; HideWalls then empties the four
// lists and releases whatever handles still resolve.
void ObjectPlacer::CleanWallsList() {
    DestroyChildren(wallsHolder.Get());
    HideWalls();
}

// Only a wall that has its ObstaclePrefabData joins wallsList; an instance without it is
// destroyed. Both placing loops must stop on null, because their distance would not advance and
// they would never end.
ObstaclePrefabData* ObjectPlacer::SpawnWall(const Obstacle& kind, Walls& wallsList) {
    engine::GameObject* go = Reuse(kind.ObstaclePrefab(), wallsHolder.Get());
    if (!go) return nullptr;
    auto* wall = go->GetComponent<ObstaclePrefabData>();
    if (!wall) {
        DestroyObject(go);
        return nullptr;
    }
    wallsList.emplace_back(wall);
    return wall;
}

// Call this after Pose, since the stored distance is measured from the wall's position. A trap
// goes into both lists. Walls are recorded in the order they are placed along the road, and
// PlaceCoins relies on that when it treats neighbours in obstacles as the two ends of a gap.
void ObjectPlacer::Record(ObstaclePrefabData* wall, float placedAt) {
    if (!currentLevelSO) return;
    const float distance = RoadDistanceOf(wall->transform().position(), placedAt);
    ObstacleDTO dto{distance, wall->WallType(), engine::Ref<ObstaclePrefabData>(wall)};
    currentLevelSO->obstacles.push_back(dto);
    if (wall->WallType() == WallType::Undestroyable) currentLevelSO->UndestroyableObstacles.push_back(dto);
}

void ObjectPlacer::CountWallSpacing(WallType thisWall) {
    // With no wall before it, wallsSpacing keeps its value, so the placer's very first ordinary
    // wall stands at the start offset plus the initial 0. Later levels take their first gap from
    // the last wall of the previous build.
    if (!hasPreviousWall) return;
    const bool prevTrap = previousWallWallType == WallType::Undestroyable;
    const bool thisTrap = thisWall == WallType::Undestroyable;
    if (!prevTrap && !thisTrap)
        wallsSpacing = static_cast<float>(EngineRange(1, 2));
    else if (!prevTrap && thisTrap)
        wallsSpacing = static_cast<float>(EngineRange(5, 6));
    else if (prevTrap && !thisTrap)
        wallsSpacing = static_cast<float>(EngineRange(3, 5));
    else
        wallsSpacing = static_cast<float>(EngineRange(6, 8));
}

// Decides the next wall's type from the run of destroyable walls. The threshold is redrawn on each
// call, so a trap grows likelier as the run lengthens: a run of 4 can't pass, a run of 12 passes
// for 8 of the 15 values, and a run of 19 passes for all of them. The reset after a trap comes
// before the test, so two traps are never drawn in a row. Here d is the previous wall's distance,
// before the new gap is added.
WallType ObjectPlacer::GetRandomPrefabType(float d) {
    if (previousWallType == WallType::Undestroyable) destroyableWallsInRaw = 0;
    const int r = EngineRange(5, 19);
    if (destroyableWallsInRaw >= r && IsFarEnoughFromStart(d) && !IsCloseEnoughToFinish(d)) {
        // A newbie refused a trap leaves the run uncounted but not reset, so the next call tries
        // again.
        if (IsPlayerNewbie()) return CanPlaceUndestroyable() ? WallType::Undestroyable : WallType::Destroyable;
        return WallType::Undestroyable;
    }
    ++destroyableWallsInRaw;
    return WallType::Destroyable;
}

// Rebuilds the walls and fills the level's obstacle lists, which PlaceKey and PlaceCoins read, so
// pickups must be placed afterwards. The arc state is cleared because a bonus level can end in the
// middle of an arc. A bonus level ignores trapPrefabs.
void ObjectPlacer::PlaceWalls(Walls& wallsList, const std::vector<Obstacle>& wallsPrefabs,
                              const std::vector<Obstacle>& trapPrefabs) {
    currentWallType = WallType::Destroyable;
    // The level's lists first: a released wall no one holds a handle to has none to end.
    if (currentLevelSO) currentLevelSO->Reset();
    HideWalls();
    isParabolicSpawning = false;
    currentWallInParabola = 0;
    const float length = PathLength();
    if (IsBonusLevel())
        PlaceBonusWalls(wallsList, wallsPrefabs, length);
    else
        PlaceOrdinaryWalls(wallsList, wallsPrefabs, trapPrefabs, length);
}

void ObjectPlacer::PlaceOrdinaryWalls(Walls& wallsList, const std::vector<Obstacle>& wallsPrefabs,
                                      const std::vector<Obstacle>& trapPrefabs, float length) {
    float d = static_cast<float>(wallOffsetFromStart);
    while (d < length) {
        currentWallType = GetRandomPrefabType(d);
        // A world without trap kinds falls back to its destroyable kinds, and the reverse.
        const auto& kinds = (currentWallType == WallType::Undestroyable && !trapPrefabs.empty()) || wallsPrefabs.empty()
                                ? trapPrefabs
                                : wallsPrefabs;
        // Reached only when both kind lists are empty.
        if (kinds.empty()) break;
        const Obstacle& kind =
            kinds[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(kinds.size())))];
        ObstaclePrefabData* wall = SpawnWall(kind, wallsList);
        if (!wall) break;
        wall->SetConfig(kind, false);
        // Keeps the drawn type, which steers the next draw, while previousWallWallType keeps the
        // spawned wall's own type, which steers spacing. They can differ when the kinds fall back
        // to the other list.
        previousWallType = currentWallType;

        CountWallSpacing(wall->WallType());
        float a = d + wallsSpacing;
        Pose(wall->gameObject(), a);
        wall->SetConfig(kind, false);
        wall->gameObject()->SetActive(true);
        Record(wall, a);
        // Ends the loop once the wall just placed is within the finish offset. With length 100 and
        // offset 10, a wall at 91 sets d to 100 and is the last; one at 89 leaves 11 and lets
        // another follow.
        if (length - a <= static_cast<float>(wallOffsetFromFinish)) a = length;
        d = a;
        hasPreviousWall = true;
        previousWallWallType = wall->WallType();
    }
}

// Lays a row of the first bonus kind, broken by arcs. The wall that draws an arc stays flat, and
// the change shows from the next one. With wallsInParabola at 3 and that wall at 10, raised walls
// stand at 10.8, 11.6 and 12.4, a flat closing wall at 13.2, and normal spacing resumes at 14.7.
void ObjectPlacer::PlaceBonusWalls(Walls& wallsList, const std::vector<Obstacle>& bonusPrefabs, float length) {
    if (bonusPrefabs.empty()) return;
    const Obstacle& kind = bonusPrefabs.front();
    float d = static_cast<float>(wallOffsetFromStart);
    while (d < length) {
        ObstaclePrefabData* wall = SpawnWall(kind, wallsList);
        if (!wall) break;
        wallsSpacing = isParabolicSpawning ? kArcSpacing : kBonusSpacing;
        float a = d + wallsSpacing;
        float lift = 0.f;
        bool raised = false;
        if (isParabolicSpawning && currentWallInParabola < wallsInParabola) {
            const auto i = static_cast<std::size_t>(currentWallInParabola);
            // If offsetsY is shorter than the arc, the remaining walls get no lift but are still
            // configured as raised.
            lift = i < offsetsY.size() ? offsetsY[i] : 0.f;
            raised = true;
            ++currentWallInParabola;
        } else if (isParabolicSpawning) {
            // The closing wall makes no draw, so at least one normally spaced wall separates two
            // arcs.
            currentWallInParabola = 0;
            isParabolicSpawning = false;
        } else {
            const int draw = rand.Range(0, 30);
            if (draw == 0 || draw == 2 || draw == 4) isParabolicSpawning = true;
        }
        Pose(wall->gameObject(), a, lift);
        wall->SetConfig(kind, raised);
        wall->gameObject()->SetActive(true);
        if (currentLevelSO)
            currentLevelSO->obstacles.push_back(ObstacleDTO{RoadDistanceOf(wall->transform().position(), a),
                                                            wall->WallType(), engine::Ref<ObstaclePrefabData>(wall)});
        if (length - a <= static_cast<float>(wallOffsetFromFinish)) a = length;
        d = a;
        hasPreviousWall = true;
        previousWallWallType = wall->WallType();
    }
}

// ---- pickups --------------------------------------------------------------------------

void ObjectPlacer::HideCoins() {
    released_.clear();
    for (auto& c : coinsList)
        if (CoinBehaviour* coin = c.Get()) released_.push_back(coin->gameObject());
    coinsList.clear();
    scene().prefabs().Release(released_);
    // The key is destroyed, not pooled, because PlaceKey makes it with Spawn and not with Reuse.
    if (Key* k = key.Get()) DestroyObject(k->gameObject());
    key.Reset();
}

void ObjectPlacer::CleanCoinsList() {
    DestroyChildren(coinsHolder.Get());
    coinsList.clear();
    // The key hangs under the placer itself, not under coinsHolder, so clearing the holder does
    // not reach it.
    if (Key* k = key.Get()) DestroyObject(k->gameObject());
    key.Reset();
}

// The key goes before the coins because PlaceCoins leaves out the coin above a trap that already
// carries the key.
void ObjectPlacer::PlacePickups() {
    HideCoins();
    PlaceKey();
    PlaceCoins();
}

void ObjectPlacer::PlaceKey() {
    if (currentLevelSO) currentLevelSO->key.Reset();
    if (!currentLevelSO || !playerStorageSO || !levelsStorageSO) return;
    const auto& player = playerStorageSO->ConcretePlayer();
    const int levelID = currentLevelSO->LevelID;
    if (player.IsKeyPickUp(levelID) || player.IsBonusLVL() || player.currency.collectedKey > kKeysHeldLimit ||
        (levelID == 0 && worldIndex == static_cast<int>(WorldType::Primitive)))
        return;
    // Traps are preferred, skipping the first: 4 traps give an index from 1 to 3, and a single
    // trap gives no key. Only a level without any trap uses the ordinary walls.
    const bool traps = !currentLevelSO->UndestroyableObstacles.empty();
    const auto& candidates = traps ? currentLevelSO->UndestroyableObstacles : currentLevelSO->obstacles;
    const std::size_t lowest = traps ? 1 : kFirstKeyWallWithoutTraps;
    // With no candidate at or above the lowest index the level simply has no key.
    if (candidates.size() <= lowest) return;
    engine::GameObject* go = Spawn(levelsStorageSO->KeyPrefab(), gameObject());
    Key* k = go ? go->GetComponent<Key>() : nullptr;
    if (!k) {
        DestroyObject(go);
        return;
    }
    go->transform().localPosition = glm::vec3(0.f);
    go->transform().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    const int index = scene().random().Range(static_cast<int>(lowest), static_cast<int>(candidates.size()));
    // Copied unchanged from the candidate, since PlaceCoins finds the key's wall by exact
    // equality.
    k->DistanceFromStart = candidates[static_cast<std::size_t>(index)].distanceFromStart;
    if (const path::RoadPath* road = Road())
        go->transform().SetPosition(road->GetPointAtDistance(k->DistanceFromStart, path::EndOfPathInstruction::Stop) +
                                    glm::vec3(0.f, kKeyHeight, 0.f));
    key = k;
    currentLevelSO->key = k;
    go->SetActive(true);
}

// The caller must have checked levelsStorageSO. The coin is told the road distance measured from
// its final position, not the distance asked for; without a road it sits at the origin and keeps
// the distance it was given.
void ObjectPlacer::SpawnCoin(float distance, float height, bool raised) {
    const path::RoadPath* road = Road();
    engine::GameObject* go = Reuse(levelsStorageSO->CoinPrefab(), coinsHolder.Get());
    auto* coin = go ? go->GetComponent<CoinBehaviour>() : nullptr;
    if (!coin) {
        DestroyObject(go);
        return;
    }
    const path::VertexPath::Pose pose = road ? road->GetPoseAtDistance(distance, path::EndOfPathInstruction::Stop)
                                             : path::VertexPath::Pose{glm::vec3(0.f), glm::vec3(0.f)};
    glm::vec3 p = pose.point;
    p.y = height;
    go->transform().SetPosition(p);
    if (road) go->transform().SetRotation(YawOnly(pose.direction));
    coin->SetConfig(road ? RoadDistanceOf(p, distance) : distance, raised);
    coinsList.emplace_back(coin);
    if (currentLevelSO) currentLevelSO->coins.emplace_back(coin);
}

void ObjectPlacer::PlaceCoins() {
    if (!currentLevelSO || !levelsStorageSO || IsBonusLevel()) return;
    // Zero means not yet measured; the size is then kept for later builds.
    if (coinSize == 0.f) coinSize = TemplateDepth(levelsStorageSO->CoinPrefab());
    const float cell = coinSize + coinOffset;
    // Guards the division by cell below.
    if (cell <= 0.f) return;
    const float step = coinOffset * 0.5f + coinSize;
    const Key* k = key.Get();
    const auto& walls = currentLevelSO->obstacles;
    // Works on gaps between neighbouring walls, so nothing follows the last one. Writing i + 1 <
    // size() also avoids unsigned wraparound on an empty list.
    for (std::size_t i = 0; i + 1 < walls.size(); ++i) {
        // Odd draws, 8 of the 17 values, leave the gap empty, including the coin above a trap that
        // opens it.
        if (rand.Range(0, 17) % 2 == 1) continue;
        const float di = walls[i].distanceFromStart;
        const float dn = walls[i + 1].distanceFromStart;
        const bool nextTrap = walls[i + 1].walltype == WallType::Undestroyable;
        // cell sets how many coins fit, step how far apart they stand. With coinSize 1 and
        // coinOffset 0.5, cell is 1.5 and step 1.25, so a gap from 5 to 10 holds 3 coins. Between
        // destroyable walls they stand at 5.75, 7 and 8.25; if a trap comes next, the last is
        // raised and moves to 8.75.
        const int n = static_cast<int>(std::floor((dn - di) / cell));
        if (walls[i].walltype == WallType::Destroyable) {
            for (int c = 1; c <= n; ++c) {
                if (c == n && nextTrap)
                    SpawnCoin(dn - (coinSize + coinOffset * 0.5f), kRaisedCoinHeight, true);
                else
                    SpawnCoin(di + cell * 0.5f + static_cast<float>(c - 1) * step, kCoinHeight, false);
            }
        } else {
            // This coin sits over the trap itself and does not depend on n, so even a gap too
            // short for a row gets it.
            if (!k || k->DistanceFromStart != di) SpawnCoin(di, kTrapCoinHeight, true);
            for (int c = 1; c <= n; ++c) {
                // Tested before the last-coin case, so a lone coin between two traps takes its
                // place from the trap behind it. With the sizes above and no trap ahead, coins
                // follow a trap at 5 at 6.25 (raised), 7.5 and 8.75.
                if (c == 1)
                    SpawnCoin(di + step, kRaisedCoinHeight, true);
                else if (c == n && nextTrap)
                    SpawnCoin(dn - coinSize + coinOffset * 0.5f, kRaisedCoinHeight, true);
                else
                    SpawnCoin(di + step + static_cast<float>(c - 1) * step, kCoinHeight, false);
            }
        }
    }
}

}  // namespace game
