/*
 * Builds the hero, the main camera and the coin spawner as scene objects and wires their
 * components to the game's storages and to each other. Hero templates are registered first; then
 * each of the three objects is switched off, given its components and pointers, and switched on
 * again. The pointers come out of the context through get(), so nothing here owns them: storages,
 * level and container have to be filled in before the call and outlive these objects.
 */
#include "app/Composers.h"
#include "app/content/HeroEffects.h"
#include "app/content/HeroModels.h"
#include "engine/Camera.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/CameraGuide.h"
#include "game/player/CoinsSpawner.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerInteraction.h"
#include "game/profile/PlayerStorage.h"

namespace app {

namespace {
// The position and angles are local to the parent, so a point keeps its place relative to the hero
// wherever the follower carries it.
engine::GameObject* Point(engine::Scene& scene, engine::GameObject* parent, const char* name, glm::vec3 local,
                          glm::vec3 euler) {
    engine::GameObject* go = scene.CreateGameObject(name, &parent->transform());
    go->transform().localPosition = local;
    go->transform().SetLocalEulerAngles(euler);
    return go;
}
}  // namespace

void ComposePlayer(GameContext& ctx) {
    // Templates must exist before the profile loads a model on RunGame.
    content::RegisterHeroModels(ctx.scene.prefabs());
    content::ComposeParticles(ctx);
    engine::Scene& scene = ctx.scene;
    game::DependencyContainer* container = ctx.dependencyContainer.get();

    // The hero: the follower carries it along the road; the model is loaded under it.
    engine::GameObject* hero = scene.CreateGameObject("Hero");
    // Off until the pointers below are set, so no component is active while half wired.
    hero->SetActive(false);
    // Anchor points of the camera: behind and above in a run; in the menu where the model's
    // menu pose faces (a quarter turn to the follower's right), a little to its side, turned
    // back towards it.
    engine::GameObject* cameraTarget = Point(scene, hero, "CameraTarget", {0.f, 2.6f, -4.2f}, {18.f, 0.f, 0.f});
    // Yaw 286.1 equals -73.9, and atan(5.2 / 1.5) is 73.9, so the point faces the hero's axis;
    // with a pitch of 9.4 over 5.4 units the view meets it about 0.9 above the hero's origin.
    engine::GameObject* previewPos = Point(scene, hero, "PreviewPos", {5.2f, 1.8f, -1.5f}, {9.4f, 286.1f, 0.f});
    engine::GameObject* lookAt = Point(scene, hero, "CameraLookDirection", {0.f, 0.8f, 0.f}, {0.f, 0.f, 0.f});

    // The four are added before the wiring because they refer to each other: the animator needs
    // the interaction, which in turn needs the animator and the follower.
    auto* follower = hero->AddComponent<game::PathFollower>();
    auto* animator = hero->AddComponent<game::PlayerAnimator>();
    auto* interaction = hero->AddComponent<game::PlayerInteraction>();
    auto* behaviour = hero->AddComponent<game::PlayerBehaviour>();

    follower->dependencyContainer = container;
    follower->currentLevel = ctx.currentLevel.get();
    follower->playerStorage = ctx.playerStorage.get();
    follower->cameraTarget = cameraTarget;
    follower->previewPos = previewPos;
    follower->cameraLookDirection = lookAt;

    animator->soundEvent = ctx.soundEvent.get();
    animator->dependencyContainer = container;
    animator->playerStorage = ctx.playerStorage.get();
    animator->currentLevel = ctx.currentLevel.get();
    animator->playerInteraction = interaction;

    interaction->dependencyContainer = container;
    interaction->playerStorageSO = ctx.playerStorage.get();
    interaction->gameStorageSO = ctx.gameStorage.get();
    interaction->currentLevel = ctx.currentLevel.get();
    interaction->playerAnimator = animator;
    interaction->pathFollower = follower;

    behaviour->dependencyContainer = container;
    behaviour->playerStorage = ctx.playerStorage.get();
    behaviour->skinStorage = ctx.skinStorage.get();
    behaviour->heroAnimator = animator;
    behaviour->playerInteraction = interaction;
    behaviour->pathFollower = follower;
    hero->SetActive(true);

    // The main camera with its guide.
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* guide = cameraObject->AddComponent<game::CameraGuide>();
    guide->dependencyContainer = container;
    guide->gameStorageSO = ctx.gameStorage.get();
    guide->playerStorage = ctx.playerStorage.get();
    guide->myCamera = camera;
    guide->rotationSpeed = 180.f;
    cameraObject->SetActive(true);

    // Has no pointers to fill here, but goes through the same off and on steps.
    engine::GameObject* spawner = scene.CreateGameObject("CoinsSpawner");
    spawner->SetActive(false);
    spawner->AddComponent<game::CoinsSpawner>();
    spawner->SetActive(true);
}

}  // namespace app
