/*
 * Base fixture for the player tests, which builds a small playable scene by hand. SetUp lays the
 * road, wires the hero's components to the shared container, level and storage, and creates the
 * manager object last. A test usually adds walls in order of distance, calls StartRun and then
 * advances the scene with Frames or RunTo. Results are read from the follower, the level and the
 * player profile. TearDown destroys the scene before the objects its components point to.
 */
#pragma once
// A small run on a straight road: the hero with its follower, animator and interaction,
// the game manager and the hub, walls placed by hand. Steps the scene on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/HubHandlers.h"
#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CoinBehaviour.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/levels/Obstacle.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/player/CameraGuide.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerInteraction.h"
#include "game/profile/PlayerStorage.h"
#include "path/RoadPath.h"

namespace player_test {

class RunFixture : public ::testing::Test {
protected:
    // Assets first: they outlive the scene.
    game::DependencyContainer container;
    game::GameStorage gameStorage;
    game::PlayerStorage playerStorage;
    game::CurrentLevel level;
    // Members are destroyed in reverse order, so being declared after the assets keeps them alive
    // for the scene's components. TearDown resets it earlier still, while the members of derived
    // fixtures also exist.
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();

    // These raw pointers refer to objects and components created through the scene and must not be
    // used once TearDown has reset it.
    path::RoadPath* road = nullptr;
    game::PathFollower* follower = nullptr;
    game::PlayerAnimator* animator = nullptr;
    game::PlayerInteraction* interaction = nullptr;
    game::GameManager* manager = nullptr;
    engine::GameObject* hero = nullptr;
    engine::GameObject* model = nullptr;

    // Wall kind distances used by the fixture's walls.
    static constexpr float kDie = -0.3f;
    // The distances are the hero's road position minus the wall's, so negative means before the
    // wall. For a wall at 30 the trap distance is reached at 27 and the contact distance at 29.7.
    static constexpr float kTrap = -3.f;
    // At the first-run speed of 5 the hero covers about 1 unit in 200 ms, so a punch begun at -2
    // lands near -1, still short of kDie.
    static constexpr float kPunch = -2.f;  // far enough that the 200 ms hit comes before contact

    void SetUp() override {
        level.playerStorage = &playerStorage;
        level.time = &scene->time();
        // Progress is a percentage of this distance, so losing at 30 gives 30 * 100 / 150 = 20.
        level.finishDist = 150.f;

        engine::GameObject* roadGo = scene->CreateGameObject("Road");
        road = roadGo->AddComponent<path::RoadPath>();
        // The anchors lie on one line along z, so a wall's road distance is also its z position.
        road->SetAnchors({{0.f, 0.f, 0.f}, {0.f, 0.f, 100.f}, {0.f, 0.f, 200.f}}, false);
        container.RoadPath = road;

        hero = scene->CreateGameObject("Hero");
        // Components are added and wired while the object is inactive, so none of them is enabled
        // with null references. The GameManager object below is built the same way.
        hero->SetActive(false);
        model = scene->CreateGameObject("Model", &hero->transform());
        follower = hero->AddComponent<game::PathFollower>();
        animator = hero->AddComponent<game::PlayerAnimator>();
        interaction = hero->AddComponent<game::PlayerInteraction>();
        follower->dependencyContainer = &container;
        follower->currentLevel = &level;
        follower->playerStorage = &playerStorage;
        follower->skinContainer = model;
        animator->dependencyContainer = &container;
        animator->playerStorage = &playerStorage;
        animator->currentLevel = &level;
        animator->playerInteraction = interaction;
        interaction->dependencyContainer = &container;
        interaction->playerStorageSO = &playerStorage;
        interaction->gameStorageSO = &gameStorage;
        interaction->currentLevel = &level;
        interaction->playerAnimator = animator;
        hero->SetActive(true);
        // No prefab is loaded here, so the animator is told about the plain model directly. The
        // values 1 and 0.5 match the jump and punch clip lengths that PlayerBehaviourTest gives
        // its prefab.
        animator->OnModelChanged(nullptr, model, 1.f, 0.5f, nullptr);

        engine::GameObject* core = scene->CreateGameObject("GameManager");
        core->SetActive(false);
        manager = core->AddComponent<game::GameManager>();
        manager->dependencyContainer = &container;
        auto* hub = core->AddComponent<game::Observer>();
        hub->dependencyContainer = &container;
        hub->currentLevel = &level;
        hub->subscribeHubHandlers = app::SubscribeHubHandlers;
        core->SetActive(true);
    }

    void TearDown() override {
        scene.reset();
        // GameState is static and would carry over into the next test, so it is put back to the
        // menu.
        game::GameManager::GameState = game::GameState::InMenu;
    }

    /// A wall at road distance d.
    game::ObstaclePrefabData* AddWall(float d, game::WallType type, bool isUp = false) {
        engine::GameObject* go = scene->CreateGameObject("Wall");
        // Walls are appended in call order and nothing here sorts them, so tests add them by
        // increasing distance.
        go->transform().SetPosition(road->GetPointAtDistance(d));
        auto* wall = go->AddComponent<game::ObstaclePrefabData>();
        wall->wallType = type;
        game::Obstacle kind;
        kind.distanceToDieOrDestroy = kDie;
        kind.distanceToTriggerTrap = kTrap;
        kind.distanceToTriggerPunch = kPunch;
        wall->SetConfig(kind, isUp);
        game::ObstacleDTO dto{d, type, wall};
        level.obstacles.push_back(dto);
        // A trap goes into both lists, whereas a destroyable wall is found in obstacles alone.
        if (type == game::WallType::Undestroyable) level.UndestroyableObstacles.push_back(dto);
        return wall;
    }

    game::CoinBehaviour* AddCoin(float d, float height = 0.5f) {
        engine::GameObject* go = scene->CreateGameObject("Coin");
        glm::vec3 p = road->GetPointAtDistance(d);
        p.y = height;
        go->transform().SetPosition(p);
        auto* coin = go->AddComponent<game::CoinBehaviour>();
        // The flag is true for coins higher than 1 unit, so the default height of 0.5 gives a
        // ground coin.
        coin->SetConfig(d, height > 1.f);
        level.coins.push_back(engine::Ref<game::CoinBehaviour>(coin));
        return coin;
    }

    /// The first frame raises RunGame; then a run starts at distance 0 with the walls placed.
    void StartRun() {
        // A test may call this again to restart the run within the same scene. The extra frame is
        // stepped on the first call only.
        if (!started_) scene->Step(1.f / 60.f);
        started_ = true;
        game::Observer::PrepareLvl.Raise();
        game::Observer::StartLvl.Raise();
    }
    bool started_ = false;

    void Frames(int n, float fps = 60.f) {
        for (int i = 0; i < n; ++i) scene->Step(1.f / fps);
    }
    /// Steps until the hero has travelled past d (or the run ended).
    void RunTo(float d, float fps = 60.f) {
        // The frame limit keeps a hero that never moves from hanging the test. The loop overshoots
        // d by less than one frame's travel, about 0.08 units at speed 5 and 60 fps. It steps
        // nothing when no run is in progress.
        for (int i = 0; i < 100000 && follower->DistanceTravelled() <= d &&
                        game::GameManager::GameState == game::GameState::InGame;
             ++i)
            scene->Step(1.f / fps);
    }
    game::Player& P() { return playerStorage.ConcretePlayer(); }
};

}  // namespace player_test
