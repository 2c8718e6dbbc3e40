/*
 * Rebuilds the scenery of a level along the curve now in the road path. CreateEnvironment reads
 * the world from the player's profile, then lays road and gates, walls, mountains where the world
 * has them, and lastly the pickups. The layout loops walk a distance d from the start, pose a
 * piece there and step on by its spacing. Pieces of the current world are switched off and taken
 * again first, while those of other worlds are gathered in released_ and given back in one call.
 * worldIndex has to be set before any hiding, because it decides what is kept.
 */
#include "game/levels/ObjectPlacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "game/core/DependencyContainer.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/LevelsStorage.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/profile/PlayerStorage.h"
#include "path/RoadMeshCreator.h"
#include "path/RoadPath.h"

namespace game {

namespace {

constexpr float kPrimitiveWater = -0.2f;
constexpr float kMiningWater = -4.5f;
constexpr float kVillageWater = -2.5f;
constexpr float kFinishFromEndPrimitive = 5.f;
// The trims are taken off the mountain mesh depth to get the step, so neighbouring mountains
// overlap by this much and leave no gap.
constexpr float kMiningMountainTrim = 1.f;
constexpr float kVillageMountainTrim = 6.f;
// Below this a piece or mountain spacing would never let the layout loop reach the end.
constexpr float kMinSpacing = 0.05f;

}  // namespace

// The angle is measured from +z towards +x, so forward (0, 0, 1) gives 0 degrees and (1, 0, 0)
// gives 90. The y part is ignored, which keeps objects upright on a sloping road.
glm::quat ObjectPlacer::YawOnly(const glm::vec3& forward) {
    const float yaw = glm::degrees(engine::math::Atan2(forward.x, forward.z));
    return engine::Transform::FromEuler(glm::vec3(0.f, yaw, 0.f));
}

void ObjectPlacer::Awake() {
    if (dependencyContainer) dependencyContainer->ObjectPlacer = this;
    LoadParamsFromStorage();
    // Seeds only the placer's own generator; the road and mountain picks below draw from the
    // scene's generator instead.
    rand.Seed(randSeed);
}

void ObjectPlacer::LoadParamsFromStorage() {
    // Without a catalogue the fields keep the values they had. These are copies, so a later change
    // to the catalogue needs another call.
    if (!levelsStorageSO) return;
    coinOffset = levelsStorageSO->CoinOffset();
    wallOffsetFromStart = levelsStorageSO->WallOffsetFromStart();
    wallOffsetFromFinish = levelsStorageSO->WallOffsetFromFinish();
    wallsInParabola = levelsStorageSO->WallsInParabola();
    offsetsY = levelsStorageSO->OffsetsY();
}

path::RoadPath* ObjectPlacer::Road() const { return roadPath.Get(); }

// The container's road wins over the placer's own, which serves as the fallback when the container
// or its road is absent.
const path::RoadPath* ObjectPlacer::WallRoad() const {
    if (dependencyContainer && dependencyContainer->RoadPath) return dependencyContainer->RoadPath.Get();
    return roadPath.Get();
}

float ObjectPlacer::PathLength() const { return Road() ? Road()->length() : 0.f; }

float ObjectPlacer::RoadDistanceOf(const glm::vec3& p, float placedAt) const {
    const path::RoadPath* road = Road();
    if (!road) return 0.f;
    const path::VertexPath& vp = road->path();
    const auto& v = vp.vertices();
    const auto& dist = vp.distances();
    // The local search needs a placedAt on an open road; a closed loop has neighbours across the
    // seam, so it gets the full search.
    if (v.size() < 2 || vp.isClosedLoop() || placedAt < 0.f || placedAt > vp.length())
        return road->GetClosestDistanceAlongPath(p);
    // p stands on (or straight above) the piece holding placedAt: the nearest road point is
    // on that piece or, right at a vertex, on a neighbour. Pieces further off are at least a
    // vertex spacing away, so the three give the value a wider search gives, bit for bit.
    std::size_t i0 = 0, i1 = 0;
    if (placedAt < vp.length()) {
        // upper_bound finds the first vertex beyond placedAt, so the piece starts one before it.
        // With distances 0, 2, 4, 6 and placedAt 3, at is 2 and piece is 1; i0 = 0 and i1 = 3 then
        // measure pieces 0, 1 and 2. The limits keep both ends inside the vertex list.
        const auto at = static_cast<std::size_t>(std::upper_bound(dist.begin(), dist.end(), placedAt) - dist.begin());
        const std::size_t piece = std::min(at == 0 ? 0 : at - 1, v.size() - 2);
        i0 = piece == 0 ? 0 : piece - 1;
        i1 = std::min(piece + 2, v.size() - 1);
    } else {
        // At the very end the wrapping pose put p at the start: the pieces within a unit
        // of the end are what this has always measured.
        constexpr float kWindow = 1.f;
        auto first = std::lower_bound(dist.begin(), dist.end(), placedAt - kWindow);
        // Steps back one vertex so the piece that straddles the start of the window is measured
        // too.
        i0 = first == dist.begin() ? 0 : static_cast<std::size_t>(first - dist.begin()) - 1;
        i1 = v.size() - 1;
    }
    float best = dist[i0];
    float bestSq = std::numeric_limits<float>::max();
    for (std::size_t i = i0; i < i1; ++i) {
        const glm::vec3 a = v[i], ab = v[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // The clamp keeps the foot of the perpendicular on the piece, and the length test avoids
        // dividing by zero when two vertices coincide.
        const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        const glm::vec3 q = a + ab * t;
        const float dsq = glm::dot(p - q, p - q);
        if (dsq < bestSq) {
            bestSq = dsq;
            // Interpolates the path's stored distances, so the result is on the same scale as
            // placedAt: t = 0.25 between 2 and 4 gives 2.5. On a tie the earlier piece stays.
            best = dist[i] + (dist[i + 1] - dist[i]) * t;
        }
    }
    return best;
}

// Null when there is no catalogue or worldIndex lies outside its list; callers then skip what
// depends on the world.
const World* ObjectPlacer::CurrentWorld() const {
    if (!levelsStorageSO) return nullptr;
    return levelsStorageSO->WorldAt(static_cast<WorldType>(worldIndex));
}

bool ObjectPlacer::IsBonusLevel() const { return playerStorageSO && playerStorageSO->ConcretePlayer().IsBonusLVL(); }

// ---- objects ---------------------------------------------------------------------------

engine::GameObject* ObjectPlacer::Spawn(const std::string& templateName, engine::GameObject* parent) {
    if (templateName.empty()) return nullptr;
    return scene().prefabs().Instantiate(templateName, parent ? &parent->transform() : nullptr);
}

engine::GameObject* ObjectPlacer::Reuse(const std::string& templateName, engine::GameObject* parent) {
    if (templateName.empty()) return nullptr;
    return scene().prefabs().Acquire(templateName, parent ? &parent->transform() : nullptr);
}

void ObjectPlacer::Pose(engine::GameObject* go, float d, float lift) {
    const path::RoadPath* road = Road();
    if (!go || !road) return;
    // Loop wraps a distance past the end back to the start of the road instead of stopping at the
    // end.
    const path::VertexPath::Pose pose = road->GetPoseAtDistance(d, path::EndOfPathInstruction::Loop);
    glm::vec3 p = pose.point;
    p.y += lift;
    go->transform().SetPosition(p);
    // The heading of the road's rotation there is the direction of travel.
    go->transform().SetRotation(YawOnly(pose.direction));
}

float ObjectPlacer::SetRoadParams(engine::GameObject* go, float d, float step) {
    // Posed before being switched on, so a reused piece appears at its new place. The step is
    // added even for a null object.
    Pose(go, d);
    if (go) go->SetActive(true);
    return d + step;
}

void ObjectPlacer::DestroyObject(engine::GameObject* go) {
    if (go && !go->destroyPending()) scene().Destroy(go);
}

// Skips handles whose object is gone. The caller clears released_ before the first Gather and
// calls Release after the last one.
void ObjectPlacer::Gather(Objects& list) {
    for (auto& r : list)
        if (engine::GameObject* go = r.Get()) released_.push_back(go);
    list.clear();
}

void ObjectPlacer::Gather(engine::Ref<engine::GameObject>& one) {
    if (engine::GameObject* go = one.Get()) released_.push_back(go);
    one.Reset();
}

void ObjectPlacer::ReleaseObject(engine::GameObject* go) {
    if (!go) return;
    // Overwrites whatever released_ holds, so this must not be called between a Gather and its
    // Release.
    released_.assign(1, go);
    scene().prefabs().Release(released_);
}

void ObjectPlacer::DeactivateAll(Objects& list) {
    for (auto& r : list)
        if (engine::GameObject* go = r.Get()) go->SetActive(false);
}

void ObjectPlacer::DestroyChildren(engine::GameObject* holder) {
    if (!holder) return;
    const auto kids = holder->transform().children();
    for (engine::Transform* t : kids) DestroyObject(t->gameObject());
}

// The result is cached even when it is 0 because the template is missing or has no mesh. A depth
// of 0 is below kMinSpacing, so the road loop that uses it places nothing.
float ObjectPlacer::TemplateDepth(const std::string& templateName) {
    if (auto it = templateDepths_.find(templateName); it != templateDepths_.end()) return it->second;
    if (!probe_) {
        // Built under an inactive holder, the instance never wakes: no component runs.
        probe_ = scene().CreateGameObject("Template Probe", &transform());
        probe_->SetActive(false);
    }
    float depth = 0.f;
    if (engine::GameObject* go = Spawn(templateName, probe_.Get())) {
        bool any = false;
        glm::vec3 mn(0.f), mx(0.f);
        for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (!r->mesh || r->mesh->vertices.empty()) continue;
            const engine::Bounds b = r->worldBounds();
            // The first box starts the union. Growing from a zero box would count the distance to
            // the origin: boxes at z 2..5 and 4..9 give a depth of 7, not 9.
            mn = any ? glm::min(mn, b.min()) : b.min();
            mx = any ? glm::max(mx, b.max()) : b.max();
            any = true;
        }
        depth = any ? mx.z - mn.z : 0.f;
        // While the scene is walking its objects the instance is queued for destruction; otherwise
        // it is removed at once.
        if (scene().walking())
            scene().Destroy(go);
        else
            scene().DestroyImmediate(go);
    }
    templateDepths_[templateName] = depth;
    return depth;
}

// ---- environment ----------------------------------------------------------------------

void ObjectPlacer::CreateEnvironment() {
    // Comes first because CurrentWorld, HideRoad and HideMountains all read worldIndex. Without a
    // profile, world 0 is built.
    worldIndex = playerStorageSO ? static_cast<int>(playerStorageSO->ConcretePlayer().worldType) : 0;
    const World* world = CurrentWorld();
    const bool bonus = IsBonusLevel();
    static const std::vector<Obstacle> kNoTraps;
    auto walls = [&](Walls& list) {
        if (!world) return;
        // Bonus walls belong to the catalogue rather than to a world, have their own list and come
        // without traps. A non-null world implies a catalogue, so the pointer can be used here.
        if (bonus)
            PlaceWalls(bonusWalls, levelsStorageSO->BonusWallPrefabs(), kNoTraps);
        else
            PlaceWalls(list, world->Walls(), world->Traps());
    };
    switch (worldIndex) {
        case static_cast<int>(WorldType::Third):
            if (world) VillageRoad(*world);
            HideMountains();
            walls(villageWalls);
            if (world) PlaceMountains(*world, villageMountains);
            break;
        case static_cast<int>(WorldType::Mining):
            if (world) MiningRoad(*world);
            walls(miningWalls);
            if (world) PlaceMountains(*world, miningMountains);
            break;
        case static_cast<int>(WorldType::Primitive):
            if (world) PrimitiveRoad(*world);
            // This world places no mountains, so the call just gives back those left by the other
            // worlds.
            HideMountains();
            walls(primitiveWalls);
            break;
        default:
            break;
    }
    PlacePickups();
}

void ObjectPlacer::HideRoad() {
    // One release for the other worlds' pieces and both gates.
    released_.clear();
    // The current world's pieces stay in their list, switched off, for its layout loop to take
    // again. World 0 has a generated mesh instead of pieces, so both lists are given back there,
    // and the mesh is cleared for worlds 1 and 2.
    switch (worldIndex) {
        case 0:
            Gather(miningRoadPieces);
            Gather(villageRoadPieces);
            break;
        case 1:
            if (roadMeshCreator) roadMeshCreator->ClearRoadMesh();
            DeactivateAll(miningRoadPieces);
            Gather(villageRoadPieces);
            break;
        case 2:
            if (roadMeshCreator) roadMeshCreator->ClearRoadMesh();
            Gather(miningRoadPieces);
            DeactivateAll(villageRoadPieces);
            break;
        default:
            break;
    }
    Gather(start);
    Gather(finish);
    scene().prefabs().Release(released_);
}

// A distance of exactly 0 means the start gate, any other the finish, whose distance is also
// stored in the current level even if the template yields no object. Returns the distance one
// roadSpacing further on, so piece-based worlds set roadSpacing before calling.
float ObjectPlacer::PlaceStartFinish(float d, const std::string& templateName) {
    engine::Ref<engine::GameObject>& gate = d == 0.f ? start : finish;
    ReleaseObject(gate.Get());
    gate = Reuse(templateName, roadHolder.Get());
    if (d != 0.f && currentLevelSO) currentLevelSO->finishDist = d;
    if (!gate) return d + roadSpacing;
    gate->SetActive(true);
    return SetRoadParams(gate.Get(), d, roadSpacing);
}

void ObjectPlacer::PrimitiveRoad(const World& world) {
    if (waterPlane) waterPlane->transform().SetPosition(glm::vec3(0.f, kPrimitiveWater, 0.f));
    HideRoad();
    if (roadMeshCreator) {
        if (!roadMeshCreator->roadPath) roadMeshCreator->roadPath = roadPath;
        roadMeshCreator->CreateRoadMesh();
    }
    PlaceStartFinish(0.f, world.StartPrefab());
    // The finish stands a little before the end of the curve: a road of length 100 puts it at 95.
    // The returned distance is not needed, as there are no pieces to lay.
    PlaceStartFinish(PathLength() - kFinishFromEndPrimitive, world.FinishPrefab());
}

void ObjectPlacer::MiningRoad(const World& world) {
    HideRoad();
    if (waterPlane) waterPlane->transform().SetPosition(glm::vec3(0.f, kMiningWater, 0.f));
    const auto& templates = world.RoadPrefabs();
    // The first template's depth is the step for all pieces. No templates means a spacing of 0,
    // which skips the loop and so protects templates.size() - 1 below from wrapping.
    roadSpacing = templates.empty() ? 0.f : TemplateDepth(templates[0]);
    float d = PlaceStartFinish(0.f, world.StartPrefab());
    const float length = PathLength();
    std::size_t reuse = 0;
    int created = 0;
    int cycle = 0;
    // Stops one spacing short so the finish gate still fits. With length 100 and spacing 10, the
    // start is at 0, pieces stand at 10 to 80 and the finish at 90.
    while (roadSpacing > kMinSpacing && d < length - roadSpacing) {
        engine::GameObject* piece = nullptr;
        // Once a new piece is made, reuse stops for this build. New pieces join the same list, so
        // without the created test the loop would take up those it had just placed.
        if (created == 0 && reuse < miningRoadPieces.size()) {
            piece = miningRoadPieces[reuse++].Get();
            if (!piece) continue;  // destroyed behind our back: take the next one
        } else {
            ++created;
            // Every fifth piece is template 2; the others cycle 0, 0, 0, 0, 1.
            std::size_t index = 2;
            // cycle advances only on pieces that are not a fifth one, so the first twelve new
            // pieces use templates 0 0 0 0 2 1 0 0 0 2 0 1. With two templates, the limit below
            // turns 2 into 1.
            if (created % 5 != 0) index = (cycle++ % 5 == 4) ? 1 : 0;
            index = std::min(index, templates.size() - 1);
            piece = Reuse(templates[index], roadHolder.Get());
            // Ends the road early; the finish gate then goes at the distance reached so far.
            if (!piece) break;
            miningRoadPieces.emplace_back(piece);
        }
        d = SetRoadParams(piece, d, roadSpacing);
    }
    PlaceStartFinish(d, world.FinishPrefab());
}

void ObjectPlacer::VillageRoad(const World& world) {
    HideRoad();
    if (waterPlane) waterPlane->transform().SetPosition(glm::vec3(0.f, kVillageWater, 0.f));
    const auto& templates = world.RoadPrefabs();
    // The step is the depth of a mesh named by the world, not of the road templates; without that
    // mesh no pieces are laid.
    roadSpacing = world.RoadSpacing() ? world.RoadSpacing()->bounds().size.z : 0.f;
    currentRoadPieceRepeatAmount = 0;
    float d = PlaceStartFinish(0.f, world.StartPrefab());
    const float length = PathLength();
    std::size_t reuse = 0;
    bool created = false;
    int index = 0;
    while (roadSpacing > kMinSpacing && !templates.empty() && d < length - roadSpacing) {
        engine::GameObject* piece = nullptr;
        if (!created && reuse < villageRoadPieces.size()) {
            piece = villageRoadPieces[reuse++].Get();
            if (!piece) continue;
        } else {
            created = true;
            // New pieces come in runs of one template. The first run is five of template 0; then a
            // draw picks the next, which is used for that piece and five more. A draw may pick the
            // same template again.
            if (currentRoadPieceRepeatAmount > 4) {
                currentRoadPieceRepeatAmount = 0;
                index = scene().random().Range(0, static_cast<int>(templates.size()));
            } else {
                ++currentRoadPieceRepeatAmount;
            }
            piece = Reuse(templates[static_cast<std::size_t>(index)], roadHolder.Get());
            if (!piece) break;
            villageRoadPieces.emplace_back(piece);
        }
        d = SetRoadParams(piece, d, roadSpacing);
    }
    currentRoadPieceRepeatAmount = 0;
    PlaceStartFinish(d, world.FinishPrefab());
}

// Works like HideRoad for the mountains, and also gives back the finish scenery. Calling it twice
// in one build is harmless, since the second call finds nothing left to gather.
void ObjectPlacer::HideMountains() {
    released_.clear();
    switch (worldIndex) {
        case 0:
            Gather(miningMountains);
            Gather(villageMountains);
            break;
        case 1:
            DeactivateAll(miningMountains);
            Gather(villageMountains);
            break;
        case 2:
            Gather(miningMountains);
            DeactivateAll(villageMountains);
            break;
        default:
            break;
    }
    Gather(finishEnvironment);
    scene().prefabs().Release(released_);
}

void ObjectPlacer::PlaceMountains(const World& world, Objects& list) {
    HideMountains();
    const bool mining = worldIndex == static_cast<int>(WorldType::Mining);
    const auto& mesh = mining ? miningMountainMesh : villageMountainMesh;
    // A mesh 40 deep gives a step of 39 in the mining world and 34 in the other. Without a mesh
    // the step is negative and the loop is skipped.
    mountainSpacing = (mesh ? mesh->bounds().size.z : 0.f) - (mining ? kMiningMountainTrim : kVillageMountainTrim);
    const auto& templates = world.DecorationPrefabs();
    const float length = PathLength();
    float d = 0.f;
    glm::vec3 lastPos(0.f);
    glm::quat lastRot(1.f, 0.f, 0.f, 0.f);
    std::size_t reuse = 0;
    bool created = false;
    // Runs to the full length, unlike the road loops, so the last mountain may reach past the end.
    // Old mountains left over on a shorter road stay switched off in the list.
    while (mountainSpacing > kMinSpacing && d < length) {
        engine::GameObject* m = nullptr;
        if (!created && reuse < list.size()) {
            m = list[reuse++].Get();
            if (!m) continue;
        } else {
            if (templates.empty()) break;
            created = true;
            const int pick = scene().random().Range(0, static_cast<int>(templates.size()));
            m = Reuse(templates[static_cast<std::size_t>(pick)], mountainsHolder.Get());
            if (!m) break;
            list.emplace_back(m);
        }
        d = SetRoadParams(m, d, mountainSpacing);
        // Remembers the last mountain's pose, where the finish scenery is set down below. If no
        // mountain was placed, that is the origin with no turn.
        lastPos = m->transform().position();
        lastRot = m->transform().rotation();
    }
    if (engine::GameObject* env = Reuse(world.FinishDecorationPrefab(), nullptr)) {
        env->SetActive(true);
        env->transform().SetPosition(lastPos);
        env->transform().SetRotation(lastRot);
        finishEnvironment = env;
    }
}

void ObjectPlacer::CleanRoadList() {
    // Destroys rather than pools everything under the holder, which takes in the gates because
    // they share it with the pieces.
    DestroyChildren(roadHolder.Get());
    miningRoadPieces.clear();
    villageRoadPieces.clear();
}

void ObjectPlacer::CleanMountainsList() {
    DestroyChildren(mountainsHolder.Get());
    // The finish scenery is created without a parent, so destroying the holder's children does not
    // reach it.
    DestroyObject(finishEnvironment.Get());
    finishEnvironment.Reset();
    miningMountains.clear();
    villageMountains.clear();
}

}  // namespace game
