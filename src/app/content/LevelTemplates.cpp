/*
 * Registers a factory for each level template, most with a function that readies a released object
 * for reuse. Meshes and materials are looked up once, at registration, and captured by the
 * factories, so all instances of a template share them. Walls and traps come from one WallTemplate
 * and differ in name, mesh and wall type; ResetWall restores what a release clears in them.
 * RegisterLevelTemplates ties these together and needs the player storage and sound event that the
 * walls point to.
 */
#include "app/content/LevelTemplates.h"

#include <string>

#include "app/content/LevelMeshes.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "game/levels/CoinBehaviour.h"
#include "game/levels/Key.h"
#include "game/levels/ObstaclePrefabData.h"

namespace app::content {

namespace {

// Every transition starts from "Any" and waits for one trigger, so a wall can be sent to a state
// whatever it is doing. Nothing here leads back to Standing by itself: that takes wallInitTrigger.
// The trigger names come from ObstaclePrefabData, which keeps both sides in step.
std::shared_ptr<const engine::AnimatorController> WallController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Wall";
    c->states = {{"Standing", 1.f, true, "", true},
                 {"Triggered", 0.4f, false, ""},
                 {"Destroyed", 0.6f, false, ""},
                 {"FuryDestroyed", 0.5f, false, ""}};
    using K = engine::AnimatorController::Condition::Kind;
    c->transitions = {
        {"Any", "Standing", {{K::Trigger, game::ObstaclePrefabData::wallInitTrigger}}, false},
        {"Any", "Triggered", {{K::Trigger, game::ObstaclePrefabData::fireTrapTrigger}}, false},
        {"Any", "Destroyed", {{K::Trigger, game::ObstaclePrefabData::wallDestroyTrigger}}, false},
        {"Any", "FuryDestroyed", {{K::Trigger, game::ObstaclePrefabData::wallFuryDestroyTrigger}}, false}};
    c->defaultState = "Standing";
    return c;
}

// One material is enough because the level meshes keep all their triangles in one submesh.
engine::MeshRenderer* AddRenderer(engine::GameObject* go, const std::shared_ptr<engine::Mesh>& mesh,
                                  const std::shared_ptr<engine::Material>& material) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->materials = {material};
    return r;
}

// A template of one object drawing one mesh.
engine::PrefabRegistry::Factory Scenery(const std::string& name) {
    // The mesh is fetched here, while registering, and not for each object. A name that LevelMesh
    // does not know would therefore leave a null mesh in every object of this template.
    return [name, mesh = LevelMesh(name), material = LevelMaterial()](engine::Scene& scene, engine::Transform* parent) {
        engine::GameObject* go = scene.CreateGameObject(name, parent);
        AddRenderer(go, mesh, material);
        return go;
    };
}

engine::PrefabRegistry::Factory WallTemplate(const std::string& name, game::WallType type, LevelTemplateRefs refs) {
    // The controller is made once per template and shared by its walls. refs is copied, but its
    // pointers are not owned, so both objects must outlive any use of this factory.
    return [name, type, refs, controller = WallController(), mesh = LevelMesh(name), material = LevelMaterial()](
               engine::Scene& scene, engine::Transform* parent) {
        engine::GameObject* go = scene.CreateGameObject(name, parent);
        // Stays inactive until the controller, renderer list and references are filled in, so that
        // the wall never becomes active half set up.
        go->SetActive(false);
        auto* renderer = AddRenderer(go, mesh, material);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller = controller;
        auto* wall = go->AddComponent<game::ObstaclePrefabData>();
        wall->wallType = type;
        wall->meshRenderers = {engine::Ref<engine::MeshRenderer>(renderer)};
        wall->animator = animator;
        wall->playerStorage = refs.playerStorage;
        wall->soundEvent = refs.soundEvent;
        go->SetActive(true);
        return go;
    };
}

// A released wall back as its factory leaves one: the handles between its components (they
// read empty after the release) and the animator's Awake.
void ResetWall(engine::GameObject& go) {
    // Expects an object made by WallTemplate, as all three components are used without a check.
    // Wall type, player storage, sound event and controller are not set again here, so they must
    // still hold what the factory gave them.
    auto* renderer = go.GetComponent<engine::MeshRenderer>();
    auto* animator = go.GetComponent<engine::Animator>();
    auto* wall = go.GetComponent<game::ObstaclePrefabData>();
    animator->Rebind();
    wall->meshRenderers = {engine::Ref<engine::MeshRenderer>(renderer)};
    wall->animator = animator;
}

}  // namespace

std::shared_ptr<engine::Material> LevelMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "LevelVertexColour";
        m->shader = "lit";
        return m;
    }();
    return material;
}

// Coins glow a little, so that they stay bright against the lit road of every world.
std::shared_ptr<engine::Material> CoinMaterial() {
    static const auto material = [] {
        // A copy, so the glow does not spread to the shared level material. It is taken on the
        // first call; later changes to the level material do not reach the coins.
        auto m = std::make_shared<engine::Material>(*LevelMaterial());
        m->name = "CoinGlow";
        m->emission = {0.30f, 0.24f, 0.04f, 0.f};
        return m;
    }();
    return material;
}

void RegisterLevelTemplates(engine::PrefabRegistry& prefabs, const LevelTemplateRefs& refs) {
    // Each name serves as both template name and mesh name, so it must match a mesh in LevelMeshes
    // exactly.
    for (const char* name :
         {"StartGate", "FinishGate", "MiningRoadPlain", "MiningRoadRails", "MiningRoadSleepers", "VillageRoadCobble",
          "VillageRoadPlanks", "VillageRoadMeadow", "VillageRoadSand", "MiningMountain", "MiningMountainLow",
          "VillageMountain", "VillageMountainHigh", "MiningFinishScenery", "VillageFinishScenery"})
        // Placing scenery sets all a run can change of it (pose, activity).
        prefabs.Register(name, Scenery(name), [](engine::GameObject&) {});

    using game::WallType;
    for (const char* name : {"PrimitiveWall", "PrimitiveStoneWall", "MiningWall", "MiningCrates", "VillageWall",
                             "VillageHay", "BonusWall"})
        prefabs.Register(name, WallTemplate(name, WallType::Destroyable, refs), ResetWall);
    // Traps use the same factory, controller and reset as the walls; only the wall type sets them
    // apart in behaviour data.
    for (const char* name : {"PrimitiveSpikes", "MiningDrills", "VillageFireTrap"})
        prefabs.Register(name, WallTemplate(name, WallType::Undestroyable, refs), ResetWall);

    prefabs.Register(
        "Coin",
        [mesh = LevelMesh("Coin"), material = CoinMaterial()](engine::Scene& scene, engine::Transform* parent) {
            engine::GameObject* go = scene.CreateGameObject("Coin", parent);
            go->SetActive(false);
            AddRenderer(go, mesh, material);
            go->AddComponent<game::CoinBehaviour>();
            go->SetActive(true);
            return go;
        },
        // Placement sets every field of the coin; nothing else changes while it plays.
        [](engine::GameObject&) {});
    prefabs.Register(
        "Key", [mesh = LevelMesh("Key"), material = LevelMaterial()](engine::Scene& scene, engine::Transform* parent) {
            engine::GameObject* go = scene.CreateGameObject("Key", parent);
            go->SetActive(false);
            // The mesh sits on a child, and the key gets that child's transform, so the visible
            // part can be handled apart from the root.
            engine::GameObject* visible = scene.CreateGameObject("KeyMesh", &go->transform());
            AddRenderer(visible, mesh, material);
            auto* key = go->AddComponent<game::Key>();
            key->keyMesh = &visible->transform();
            go->SetActive(true);
            return go;
        });
}

}  // namespace app::content
