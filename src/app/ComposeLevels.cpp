/*
 * Loads the level catalogue, checks it, and builds the objects that turn it into a level: the
 * water plane and a Level object carrying the road path, its mesh creator, the generator and the
 * placer. Templates are registered before the check, since the catalogue's names are looked up
 * among them. The components share one road path, one catalogue and one current level through raw
 * pointers, so the context must keep those alive. Level is activated last, when the references are
 * in place.
 */
#include "app/Composers.h"
#include "app/SeedStreams.h"
#include "app/content/LevelMeshes.h"
#include "app/content/LevelTemplates.h"
#include "engine/Json.h"
#include "engine/MeshRenderer.h"
#include "engine/PrefabRegistry.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelsAsset.h"
#include "game/levels/ObjectPlacer.h"
#include "path/RoadMeshCreator.h"
#include "path/RoadPath.h"

namespace app {

namespace {

// An empty name passes, so a template field may be left out of the catalogue. Otherwise the
// message gives the file and the exact field, such as listOfWorlds[0].walls[2].obstaclePrefab,
// which is why callers build the path with its indexes.
void CheckTemplate(const engine::PrefabRegistry& prefabs, const std::string& file, const std::string& where,
                   const std::string& name) {
    if (!name.empty() && !prefabs.Has(name))
        throw engine::AssetError(file + ": " + where + ": unknown template '" + name + "'");
}

// Returns the mesh itself instead of just checking the name. An empty name is not accepted here,
// so the caller tests for that first.
std::shared_ptr<const engine::Mesh> NamedMesh(const std::string& file, const std::string& where,
                                              const std::string& name) {
    auto mesh = content::LevelMesh(name);
    if (!mesh) throw engine::AssetError(file + ": " + where + ": unknown mesh '" + name + "'");
    return mesh;
}

// Every name in the catalogue must be a registered template or a known mesh.
void ResolveCatalogue(game::LevelsStorage& s, const engine::PrefabRegistry& prefabs, const std::string& file) {
    // The first bad name throws, so later ones are not reported until it is corrected.
    CheckTemplate(prefabs, file, "coinPrefab", s.coinPrefab);
    CheckTemplate(prefabs, file, "keyPrefab", s.keyPrefab);
    for (std::size_t i = 0; i < s.bonusWallPrefabs.size(); ++i)
        CheckTemplate(prefabs, file, "bonusWallPrefabs[" + std::to_string(i) + "].obstaclePrefab",
                      s.bonusWallPrefabs[i].obstaclePrefab);
    for (std::size_t w = 0; w < s.listOfWorlds.size(); ++w) {
        game::World& world = s.listOfWorlds[w];
        const std::string where = "listOfWorlds[" + std::to_string(w) + "]";
        CheckTemplate(prefabs, file, where + ".startPrefab", world.startPrefab);
        CheckTemplate(prefabs, file, where + ".finishPrefab", world.finishPrefab);
        CheckTemplate(prefabs, file, where + ".finishDecorationPrefab", world.finishDecorationPrefab);
        for (std::size_t i = 0; i < world.roadPrefabs.size(); ++i)
            CheckTemplate(prefabs, file, where + ".roadPrefabs[" + std::to_string(i) + "]", world.roadPrefabs[i]);
        for (std::size_t i = 0; i < world.decorationPrefabs.size(); ++i)
            CheckTemplate(prefabs, file, where + ".decorationPrefabs[" + std::to_string(i) + "]",
                          world.decorationPrefabs[i]);
        for (std::size_t i = 0; i < world.walls.size(); ++i)
            CheckTemplate(prefabs, file, where + ".walls[" + std::to_string(i) + "].obstaclePrefab",
                          world.walls[i].obstaclePrefab);
        for (std::size_t i = 0; i < world.traps.size(); ++i)
            CheckTemplate(prefabs, file, where + ".traps[" + std::to_string(i) + "].obstaclePrefab",
                          world.traps[i].obstaclePrefab);
        // The one place where the check also changes the catalogue: the mesh name is resolved into
        // the world's roadSpacing. A world without a name keeps what it was loaded with.
        if (!world.roadSpacingName.empty())
            world.roadSpacing = NamedMesh(file, where + ".roadSpacing", world.roadSpacingName);
    }
}

engine::GameObject* Holder(engine::Scene& scene, const char* name, engine::Transform* parent) {
    return scene.CreateGameObject(name, parent);
}

}  // namespace

// Needs the player storage, sound event, game storage and dependency container in the context
// already; an AssetError from loading or checking leaves this function before the water or the
// level is created.
void ComposeLevels(GameContext& ctx) {
    content::RegisterLevelTemplates(ctx.scene.prefabs(), {ctx.playerStorage.get(), ctx.soundEvent.get()});

    const auto file = ctx.assetsDir / "levels.json";
    ctx.levelsStorage = std::make_shared<game::LevelsStorage>(game::LoadLevelsStorage(file));
    // Checking here makes a misspelt name stop the start-up instead of surfacing when a level that
    // uses it is built.
    ResolveCatalogue(*ctx.levelsStorage, ctx.scene.prefabs(), file.string());

    ctx.currentLevel = std::make_shared<game::CurrentLevel>();
    ctx.currentLevel->playerStorage = ctx.playerStorage.get();
    // Points at the scene's own clock, so the current level must not be used after the scene is
    // gone.
    ctx.currentLevel->time = &ctx.scene.time();

    engine::Scene& scene = ctx.scene;
    // Water is created at the root of the scene, not under Level, so it is not affected by Level
    // being switched off below.
    engine::GameObject* water = scene.CreateGameObject("Water");
    auto* waterRenderer = water->AddComponent<engine::MeshRenderer>();
    waterRenderer->mesh = content::LevelMesh("Water");
    auto waterMaterial = std::make_shared<engine::Material>();
    waterMaterial->name = "Water";
    waterMaterial->shader = "water";
    waterMaterial->color = glm::vec4(0.18f, 0.5f, 0.72f, 0.9f);
    waterRenderer->materials = {waterMaterial};
    water->transform().SetPosition(glm::vec3(0.f, -0.2f, 0.f));

    engine::GameObject* level = scene.CreateGameObject("Level");
    // Keeps the components added below from waking before their pointers are set.
    level->SetActive(false);
    auto* road = level->AddComponent<path::RoadPath>();
    auto* roadMesh = level->AddComponent<path::RoadMeshCreator>();
    // The mesh creator, the generator and the placer must get this same path, or the road drawn
    // and the objects placed along it would follow different curves.
    roadMesh->roadPath = road;
    roadMesh->roadWidth = 1.3f;
    roadMesh->thickness = 0.3f;
    roadMesh->textureTiling = 40.f;
    roadMesh->roadMaterial = std::make_shared<engine::Material>();
    roadMesh->roadMaterial->name = "Road";
    roadMesh->roadMaterial->color = glm::vec4(0.78f, 0.66f, 0.47f, 1.f);
    roadMesh->roadMaterial->texture = "road";
    roadMesh->undersideMaterial = std::make_shared<engine::Material>();
    roadMesh->undersideMaterial->name = "RoadUnderside";
    roadMesh->undersideMaterial->color = glm::vec4(0.42f, 0.31f, 0.2f, 1.f);

    auto* generator = level->AddComponent<game::LevelGenerator>();
    generator->dependencyContainer = ctx.dependencyContainer.get();
    generator->roadPath = road;
    generator->levelsStorage = ctx.levelsStorage.get();
    generator->playerStorage = ctx.playerStorage.get();
    generator->currentLevelSO = ctx.currentLevel.get();

    auto* placer = level->AddComponent<game::ObjectPlacer>();
    placer->roadPath = road;
    placer->levelsStorageSO = ctx.levelsStorage.get();
    placer->playerStorageSO = ctx.playerStorage.get();
    placer->currentLevelSO = ctx.currentLevel.get();
    placer->gameStorage = ctx.gameStorage.get();
    placer->dependencyContainer = ctx.dependencyContainer.get();
    placer->waterPlane = water;
    placer->roadMeshCreator = roadMesh;
    // The holders are children of Level, so what is placed under them moves and is switched on and
    // off with it.
    placer->roadHolder = Holder(scene, "Road", &level->transform());
    placer->wallsHolder = Holder(scene, "Walls", &level->transform());
    placer->mountainsHolder = Holder(scene, "Mountains", &level->transform());
    placer->coinsHolder = Holder(scene, "Coins", &level->transform());
    placer->miningMountainMesh = content::LevelMesh("MiningMountain");
    placer->villageMountainMesh = content::LevelMesh("VillageMountain");
    // Derived from the game seed, so the same ctx.seed gives the placer the same starting point.
    placer->randSeed = ctx.seed ^ kPlacerStream;
    level->SetActive(true);
}

}  // namespace app
