/*
 * Creates the dependency container and the balance storage, and builds the game manager and the
 * hub on top of them in separate calls. ComposeCore has to run first, because the other two hand
 * out raw pointers to what the context holds by then; replacing one of those objects later would
 * leave the components with the old one.
 */
#include "app/Composers.h"
#include "app/HubHandlers.h"
#include "engine/Json.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/LevelGenerator.h"
#include "game/profile/PlayerStorage.h"

namespace app {

void ComposeCore(GameContext& ctx) {
    ctx.dependencyContainer = std::make_shared<game::DependencyContainer>();
    ctx.gameStorage = std::make_shared<game::GameStorage>();
    // The file is optional: without it the parameters keep the values GameStorage starts with.
    const auto balance = ctx.assetsDir / "balance.json";
    if (std::filesystem::exists(balance))
        ctx.gameStorage->gameBaseParameters.ApplyOverrides(engine::ReadJsonFile(balance), balance.string());
}

void ComposeGameManager(GameContext& ctx) {
    auto* go = ctx.scene.CreateGameObject("GameManager");
    go->SetActive(false);  // authored references first, then Awake
    auto* manager = go->AddComponent<game::GameManager>();
    manager->dependencyContainer = ctx.dependencyContainer.get();
    manager->buildLevel = [container = ctx.dependencyContainer.get(), storage = ctx.playerStorage.get()](bool clear) {
        // Looked up on each call instead of captured, because the generator is composed after the
        // game manager. Until there is one, a build request does nothing.
        game::LevelGenerator* gen = container->LevelGenerator.Get();
        if (!gen) return;
        if (clear) gen->CleanLvl();
        // Without a player storage the level is still cleaned when asked, but no new one is
        // generated.
        if (storage) gen->GenerateLevel(storage->ConcretePlayer().playerCurrentLevel);
    };
    go->SetActive(true);
}

void ComposeHub(GameContext& ctx) {
    auto* go = ctx.scene.CreateGameObject("Observer");
    go->SetActive(false);  // authored references first, then Awake
    auto* hub = go->AddComponent<game::Observer>();
    hub->dependencyContainer = ctx.dependencyContainer.get();
    hub->soundEventSO = ctx.soundEvent.get();
    hub->currentLevel = ctx.currentLevel.get();
    hub->subscribeHubHandlers = SubscribeHubHandlers;
    go->SetActive(true);
}

}  // namespace app
