/*
 * Checks how coins and keys are collected and what the collection raises. Coins are met during a
 * real run, where events, icons and currency must agree on a single pickup. The key is switched on
 * and off by hand, which starts and stops its tweens, and a bursting wall is checked for the coins
 * it throws out. Handlers capture locals, so they are unsubscribed within the same test.
 */
#include <vector>

#include "PlayerFixture.h"
#include "game/player/CoinsSpawner.h"
#include "game/ui/run/GamePanelController.h"
#include "support/EventRecorder.h"
#include "tween/TweenManager.h"

namespace player_test {
namespace {

class PickupsTest : public RunFixture {};

TEST_F(PickupsTest, CollectedCoinRaisesOnceAndHidesWhileAPassedCoinStays) {
    AddWall(100.f, game::WallType::Destroyable);
    auto* taken = AddCoin(10.f);
    auto* passed = AddCoin(20.f, 2.f);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::CoinPickUp, "coin");
    std::vector<game::LootType> icons;
    game::GamePanelController::ShowMoneyAnimationAction.Subscribe(
        this, 1, [&](glm::vec3, game::LootType t) { icons.push_back(t); });
    StartRun();
    RunTo(19.f);
    // The second coin is 2 units up and the hop peaks at 0.6, so at least 1.4 remains between
    // them. Starting the hop at 19 puts it close to the coin at 20.
    animator->jumpHeight = 0.6f;  // a low hop stays more than 1.1 below the raised coin
    animator->JumpTrigger();
    RunTo(25.f);
    game::GamePanelController::ShowMoneyAnimationAction.Unsubscribe(this, 1);
    EXPECT_EQ(rec.Count("coin"), 1);
    EXPECT_TRUE(taken->IsPickedUp());
    EXPECT_FALSE(taken->gameObject()->activeSelf());
    EXPECT_FALSE(passed->IsPickedUp()) << "a coin out of reach of the jump is left on the road";
    EXPECT_TRUE(passed->gameObject()->activeSelf());
    EXPECT_EQ(icons, std::vector<game::LootType>{game::LootType::Coin});
    EXPECT_EQ(P().currency._softTmp, gameStorage.gameBaseParameters.coinPickupCost);
}

TEST_F(PickupsTest, KeyCountsAsCollectedWhileOffTheRoadAndIdlesWhileOnIt) {
    auto& tweens = scene->Extension<tween::TweenManager>();
    // Taken before the key exists; the count must return to this number once the key is disabled,
    // which shows that its tweens were removed.
    const std::size_t others = tweens.activeCount();
    engine::GameObject* go = scene->CreateGameObject("Key");
    go->SetActive(false);
    engine::GameObject* mesh = scene->CreateGameObject("KeyMesh", &go->transform());
    auto* key = go->AddComponent<game::Key>();
    key->keyMesh = &mesh->transform();
    go->SetActive(true);
    EXPECT_FALSE(key->IsPickedUp());
    EXPECT_TRUE(key->rotSequence.IsActive());
    EXPECT_TRUE(key->shake.IsActive());
    Frames(45);
    EXPECT_NE(mesh->transform().localRotation, glm::quat(1.f, 0.f, 0.f, 0.f)) << "turning";

    go->SetActive(false);
    // An inactive key reads as picked up even though PickUp was not called; enabling it again
    // clears that.
    EXPECT_TRUE(key->IsPickedUp());
    EXPECT_FALSE(key->rotSequence.IsActive());
    EXPECT_FALSE(key->shake.IsActive());
    EXPECT_EQ(tweens.activeCount(), others);

    // The 45 degree turn gives the next activation something to undo: the rotation must come back
    // as exactly identity.
    go->transform().SetEulerAngles({0.f, 45.f, 0.f});
    go->SetActive(true);
    EXPECT_FALSE(key->IsPickedUp());
    EXPECT_EQ(go->transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_TRUE(key->shake.IsActive());

    testing_support::EventRecorder rec;
    float duration = 0.f;
    game::Observer::KeyPickedUp.Subscribe(this, 2, [&](float d) { duration = d; });
    key->PickUp();
    game::Observer::KeyPickedUp.Unsubscribe(this, 2);
    EXPECT_FLOAT_EQ(duration, 2.f);
    EXPECT_TRUE(key->IsPickedUp());
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(PickupsTest, EachCoinABurstingWallThrowsOutFliesFromTheWall) {
    engine::GameObject* go = scene->CreateGameObject("CoinsSpawner");
    go->AddComponent<game::CoinsSpawner>();
    auto* wall = AddWall(10.f, game::WallType::Destroyable);
    std::vector<glm::vec3> from;
    game::GamePanelController::ShowMoneyAnimationAction.Subscribe(this, 1, [&](glm::vec3 p, game::LootType t) {
        EXPECT_EQ(t, game::LootType::Coin);
        from.push_back(p);
    });
    wall->HandleBasicDestroy();
    // Removed before the ASSERT, which would return early on failure and leave the handler
    // pointing at a dead vector.
    game::GamePanelController::ShowMoneyAnimationAction.Unsubscribe(this, 1);
    ASSERT_EQ(from.size(), 3u);
    for (const glm::vec3& p : from) EXPECT_EQ(p, wall->transform().position());
}

}  // namespace
}  // namespace player_test
