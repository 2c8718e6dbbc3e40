/*
 * Builds a single obstacle from the registered level templates in a bare scene and drives it
 * directly, with no run in progress. WallScene instantiates a prefab by name, picks up its wall
 * component and animator, and applies one config. The tests then trigger, burst or reconfigure
 * that wall and read the outcome from its flags, its animator triggers and the CoinSpawned event.
 * That event outlives each test, so a handler that captures locals has to be removed before they
 * go out of scope.
 */
#include "game/levels/ObstaclePrefabData.h"

#include <gtest/gtest.h>

#include "app/content/LevelTemplates.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/core/Observer.h"
#include "game/profile/PlayerStorage.h"
#include "support/EventRecorder.h"

namespace {

struct WallScene {
    engine::Scene scene;
    game::PlayerStorage storage;
    game::ObstaclePrefabData* wall = nullptr;
    engine::Animator* animator = nullptr;
    game::Obstacle kind;

    explicit WallScene(const char* name = "PrimitiveSpikes") {
        app::content::RegisterLevelTemplates(scene.prefabs(), {&storage, nullptr});
        engine::GameObject* go = scene.prefabs().Instantiate(name);
        wall = go->GetComponent<game::ObstaclePrefabData>();
        animator = go->GetComponent<engine::Animator>();
        kind.obstaclePrefab = name;
        kind.destroyClipType = game::SoundType::TrapDestroy;
        kind.triggeredClipType = game::SoundType::MainMelody;
        kind.distanceToDieOrDestroy = -0.4f;
        kind.distanceToTriggerTrap = -3.f;
        kind.distanceToTriggerPunch = -1.6f;
        wall->SetConfig(kind, true);
    }
    // Members are destroyed in reverse order, which would end storage before scene. Shutting the
    // scene down here tears it down while the storage handed to the templates still exists.
    ~WallScene() { scene.Shutdown(); }
};

TEST(ObstaclePrefabData, SetConfigCopiesTheKind) {
    WallScene s;
    EXPECT_EQ(s.wall->WallType(), game::WallType::Undestroyable);
    EXPECT_TRUE(s.wall->IsUp());
    EXPECT_FLOAT_EQ(s.wall->DistanceToDie(), -0.4f);
    EXPECT_FLOAT_EQ(s.wall->DistanceToTriggerTrap(), -3.f);
    EXPECT_FLOAT_EQ(s.wall->DistanceToTriggerPunch(), -1.6f);
    EXPECT_EQ(s.wall->soundType, game::SoundType::TrapDestroy);
    EXPECT_TRUE(s.animator->IsTriggerSet("WallInit"));
}

TEST(ObstaclePrefabData, SilentTrapStillTriggers) {
    WallScene s;
    s.wall->TriggerTrap();
    EXPECT_TRUE(s.wall->IsTriggered());
    EXPECT_TRUE(s.animator->IsTriggerSet("WallTrigger"));
}

TEST(ObstaclePrefabData, BurstReleasesCoinsHidesAfterTwoSecondsAndSetConfigRestores) {
    WallScene s("PrimitiveWall");
    std::vector<glm::vec3> spawned;
    game::Observer::CoinSpawned.Subscribe(&s, 1, [&](glm::vec3 p) { spawned.push_back(p); });
    s.wall->transform().SetPosition(glm::vec3(1.f, 0.f, 7.f));
    s.wall->HandleBasicDestroy();
    // Unsubscribing comes before the ASSERT, which returns from the test on failure and would
    // leave a handler holding a dangling reference to spawned.
    game::Observer::CoinSpawned.Unsubscribe(&s, 1);
    ASSERT_EQ(spawned.size(), 3u);
    for (const auto& p : spawned) EXPECT_EQ(p, glm::vec3(1.f, 0.f, 7.f));
    EXPECT_TRUE(s.wall->IsDestroyed());
    EXPECT_TRUE(s.animator->IsTriggerSet("WallDestroy"));

    for (int i = 0; i < 95; ++i) s.scene.Step(0.02f);  // 1.9 s: still shown
    EXPECT_TRUE(s.wall->gameObject()->activeSelf());
    // Ten more steps bring the clock to 2.1 s. Staying 0.1 s clear of the two-second mark on both
    // sides keeps rounding of the 0.02 steps out of the result.
    for (int i = 0; i < 10; ++i) s.scene.Step(0.02f);
    EXPECT_FALSE(s.wall->gameObject()->activeSelf());
    EXPECT_FALSE(s.wall->meshRenderers[0]->enabled());

    // The false passed here is what IsUp reports below; the constructor passed true.
    s.wall->SetConfig(s.kind, false);
    s.wall->gameObject()->SetActive(true);
    EXPECT_TRUE(s.wall->meshRenderers[0]->enabled());
    EXPECT_FALSE(s.wall->IsDestroyed());
    EXPECT_FALSE(s.wall->IsTriggered());
    EXPECT_FALSE(s.wall->IsUp());
}

TEST(ObstaclePrefabData, InactiveBurstReleasesCoinsWithoutHiding) {
    WallScene s("PrimitiveWall");
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::CoinSpawned, "coin");
    s.wall->gameObject()->SetActive(false);
    s.wall->HandleBasicDestroy();
    EXPECT_EQ(rec.Count("coin"), 3);
    // On an inactive object the burst still raises its three coins at once, but no delayed hide
    // may be left running.
    EXPECT_EQ(s.scene.runningRoutines(), 0u);
}

TEST(ObstaclePrefabData, FuryBurstUsesTheFuryAnimation) {
    WallScene s("PrimitiveWall");
    s.storage.ConcretePlayer().isFury = true;
    s.wall->PlayAnimationDestroy();
    EXPECT_TRUE(s.animator->IsTriggerSet("FuryWallDestroy"));
    EXPECT_FALSE(s.animator->IsTriggerSet("WallDestroy"));
}

}  // namespace
