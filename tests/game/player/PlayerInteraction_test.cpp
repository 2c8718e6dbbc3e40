/*
 * Checks what happens to walls, traps, coins and the key as the hero passes them. Most tests place
 * obstacles at known road distances, run the scene to a point just before the moment of interest,
 * act, and run on past it. The coin and key tests call the check directly with the hero or the key
 * placed by hand. Outcomes are read from the obstacle objects, the coin and fury counters, the
 * wall and coin indices and the recorded events. Jumps are timed against the fixture's distances,
 * so changing kDie, kTrap, kPunch or the speed shifts the points chosen here.
 */
#include "game/player/PlayerInteraction.h"

#include <cmath>
#include <vector>

#include "PlayerFixture.h"
#include "support/EventRecorder.h"

namespace player_test {
namespace {

using game::WallType;

class PlayerInteractionTest : public RunFixture {};

TEST_F(PlayerInteractionTest, JumpingOverALowDestroyableWallLeavesItStandingAndCreditsNothing) {
    auto* wall = AddWall(20.f, WallType::Destroyable);
    AddWall(60.f, WallType::Destroyable);
    StartRun();
    // The punch zone of a wall at 20 begins at 18, so the jump comes before any punch can start.
    RunTo(17.5f);  // before the punch zone
    animator->JumpTrigger();
    RunTo(21.f);
    EXPECT_FALSE(wall->IsDestroyed());
    // The index moves on when a wall is passed, whether or not it was broken.
    EXPECT_EQ(interaction->wallIndex, 1);
    EXPECT_EQ(P().currency._softTmp, 0);
    EXPECT_EQ(P().furyCurrentValue, 0);
}

TEST_F(PlayerInteractionTest, RaisedWallBreaksOnlyWhileJumping) {
    // Both passes share one fixture, so the obstacle list and the level's coins are cleared by
    // hand before the run is restarted.
    for (bool jump : {true, false}) {
        SCOPED_TRACE(jump ? "jumping" : "running under");
        level.obstacles.clear();
        P().currency._softTmp = 0;
        auto* raised = AddWall(20.f, WallType::Destroyable, true);
        AddWall(200.f, WallType::Destroyable);
        StartRun();
        // At 18.5 the hero is already inside the punch zone, which starts at 18, so a punch would
        // have begun by now.
        RunTo(18.5f);
        EXPECT_FALSE(animator->IsPunching()) << "a raised wall is never punched";
        if (jump) animator->JumpTrigger();
        RunTo(21.f);
        EXPECT_EQ(raised->IsDestroyed(), jump);
        EXPECT_EQ(P().currency._softTmp, jump ? gameStorage.gameBaseParameters.destroyable : 0);
    }
}

TEST_F(PlayerInteractionTest, TrapOnTheGroundLosesWithTheProgressOfThatDistance) {
    auto* trap = AddWall(30.f, WallType::Undestroyable);
    AddWall(60.f, WallType::Destroyable);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::GameLost, "lost");
    StartRun();
    RunTo(40.f);
    ASSERT_EQ(rec.Count("lost"), 1);
    EXPECT_TRUE(trap->IsTriggered());
    EXPECT_FALSE(trap->IsDestroyed());
    const float d = follower->DistanceTravelled();
    // Contact is at 30 - 0.3 = 29.7 and a frame covers about 0.08 units, so the run should stop
    // just past 29.7.
    EXPECT_GT(d, 30.f + kDie);
    EXPECT_LE(d, 30.1f);
    // For a stop at about 29.75 this is 29.75 * 100 / 150 = 19.8, which rounds to 20.
    EXPECT_EQ(level.progress, static_cast<int>(std::nearbyint(d * 100.f / level.finishDist)));
    EXPECT_EQ(level.EndType, game::LevelResult::lose);
    EXPECT_EQ(game::GameManager::GameState, game::GameState::InMenu);
    // Half a second more shows that the loss is not raised again while the hero stands at the
    // trap.
    Frames(30);
    EXPECT_EQ(rec.Count("lost"), 1) << "the run stopped";
}

TEST_F(PlayerInteractionTest, TrapMetInFuryIsSmashedForTwoCoinsAndNoFury) {
    auto* trap = AddWall(30.f, WallType::Undestroyable);
    AddWall(60.f, WallType::Destroyable);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::GameLost, "lost");
    rec.Watch(game::Observer::UndestroyabelWallDestroyed, "smashed");
    StartRun();
    RunTo(25.f);
    // The flag is set directly, without FuryStart, and before the trap distance at 27. The fury
    // counter therefore stays 0 unless the trap itself adds to it.
    P().isFury = true;
    RunTo(31.f);
    EXPECT_EQ(rec.Count("lost"), 0);
    EXPECT_EQ(rec.Count("smashed"), 1);
    EXPECT_TRUE(trap->IsDestroyed());
    EXPECT_EQ(P().currency._softTmp, 2);
    EXPECT_EQ(P().furyCurrentValue, 0);
}

TEST_F(PlayerInteractionTest, TrapMetInTheAirIsPassed) {
    auto* trap = AddWall(30.f, WallType::Undestroyable);
    AddWall(60.f, WallType::Destroyable);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::GameLost, "lost");
    StartRun();
    // At 27.5 the trap distance of 27 is already behind, so what saves the hero is being in the
    // air at contact.
    RunTo(27.5f);
    animator->JumpTrigger();
    RunTo(32.f);
    EXPECT_EQ(rec.Count("lost"), 0);
    EXPECT_FALSE(trap->IsDestroyed());
    EXPECT_EQ(interaction->wallIndex, 1);
}

TEST_F(PlayerInteractionTest, TheTwentyFifthWallStartsFuryAndFuryWallsAddNothing) {
    // The walls stand 3 units apart from 10 to 97. The loops below give up at 140, short of the
    // finish at 150, so a missing event fails the test instead of hanging it.
    for (int i = 0; i < 30; ++i) AddWall(10.f + 3.f * static_cast<float>(i), WallType::Destroyable);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::FuryStart, "fury");
    rec.Watch(game::Observer::DestroyabelWallDestroyed, "wall");
    StartRun();
    while (rec.Count("wall") < 24 && follower->DistanceTravelled() < 140.f) Frames(1);
    // The first-run furyTriggerValue is 25, so one wall short of it must not start fury yet.
    EXPECT_EQ(P().furyCurrentValue, 24);
    EXPECT_EQ(rec.Count("fury"), 0);
    while (rec.Count("wall") < 25 && follower->DistanceTravelled() < 140.f) Frames(1);
    EXPECT_EQ(rec.Count("fury"), 1);
    EXPECT_TRUE(P().isFury);
    while (rec.Count("wall") < 28 && follower->DistanceTravelled() < 140.f) Frames(1);
    // Three more walls were broken in fury, yet the counter still stands at 25.
    EXPECT_EQ(P().furyCurrentValue, 25);
    EXPECT_EQ(rec.Count("fury"), 1);
}

// The hub adds its reactions on RunGame, after the handlers components added when enabled:
// a fury bar listening to the wall event sees the count from before the wall just broken.
TEST_F(PlayerInteractionTest, HubCountsFuryAfterTheHandlersOfEnabledComponents) {
    AddWall(10.f, WallType::Destroyable);
    AddWall(60.f, WallType::Destroyable);
    std::vector<int> seen;
    // Subscribing before StartRun puts this handler ahead of the hub's, which are added on
    // RunGame. The event is static and the lambda refers to a local vector, so it has to be
    // removed with the same owner and key before the test ends.
    game::Observer::DestroyabelWallDestroyed.Subscribe(this, 1, [&] { seen.push_back(P().furyCurrentValue); });
    StartRun();
    RunTo(12.f);
    game::Observer::DestroyabelWallDestroyed.Unsubscribe(this, 1);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(P().furyCurrentValue, 1);
    EXPECT_EQ(P().currency._softTmp, gameStorage.gameBaseParameters.destroyable);
}

// The wall is examined at 0.18 s and 0.21 s, on either side of the 0.2 s hit. A jump in between
// cancels the hit, leaving the wall standing and the index at 0.
TEST_F(PlayerInteractionTest, PunchHitsTwoHundredMillisecondsLaterUnlessAJumpCame) {
    for (bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jump during the punch" : "plain punch");
        level.obstacles.clear();
        const float at = 20.f;
        auto* wall = AddWall(at, WallType::Destroyable);
        AddWall(at + 100.f, WallType::Destroyable);
        StartRun();
        while (!animator->IsPunching()) Frames(1);
        EXPECT_GT(follower->DistanceTravelled() - at, kPunch);
        const double started = scene->time().unscaledTime;
        if (jump) animator->JumpTrigger();
        while (scene->time().unscaledTime - started < 0.18) Frames(1);
        EXPECT_FALSE(wall->IsDestroyed());
        while (scene->time().unscaledTime - started < 0.21) Frames(1);
        // About 0.21 s at speed 5 brings the hero from -2 to roughly -0.9, before contact at -0.3,
        // so a broken wall can only be the punch's work.
        EXPECT_LT(follower->DistanceTravelled() - at, kDie) << "the hit, not the contact, decides";
        EXPECT_EQ(wall->IsDestroyed(), !jump);
        EXPECT_EQ(interaction->wallIndex, jump ? 0 : 1);
    }
}

TEST_F(PlayerInteractionTest, CoinOnTheGroundIsCollectedFromPointThreeBeforeToPointOnePast) {
    struct Case {
        float offset;
        bool picked;
        int indexAfter;
    };
    // The window is closed before -0.3 and again from 0.1 on. At -0.31 the coin is still ahead and
    // the index waits; at 0.1 it has been missed and the index moves on without a pickup.
    const Case cases[] = {{-0.31f, false, 0}, {-0.29f, true, 1}, {0.f, true, 1}, {0.09f, true, 1}, {0.1f, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        level.coins.clear();
        auto* coin = AddCoin(10.f);
        // A second coin keeps index 1 pointing at an existing entry after the first has been dealt
        // with.
        AddCoin(20.f);
        AddWall(100.f, WallType::Destroyable);
        // Resets the indices so that each case begins again with the first coin.
        interaction->SetDefaults();
        follower->SetDistanceTravelled(10.f + c.offset);
        interaction->CoinTest();
        EXPECT_EQ(coin->IsPickedUp(), c.picked);
        EXPECT_EQ(interaction->coinIndex, c.indexAfter);
    }
}

TEST_F(PlayerInteractionTest, KeyIsCollectedWithinOnePointSevenOrTwoPointOneInFury) {
    struct Case {
        float distance;
        bool fury;
        bool picked;
    };
    const Case cases[] = {{1.69f, false, true}, {1.71f, false, false}, {2.09f, true, true}, {2.11f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        engine::GameObject* go = scene->CreateGameObject("Key");
        // The key is offset along x alone, so its distance from the model is exactly c.distance.
        go->transform().SetPosition(model->transform().position() + glm::vec3(c.distance, 0.f, 0.f));
        auto* key = go->AddComponent<game::Key>();
        // Every case gets a fresh key, since one collected earlier would already report itself as
        // picked up.
        level.key = key;
        P().isFury = c.fury;
        interaction->KeyTest();
        EXPECT_EQ(key->IsPickedUp(), c.picked);
    }
}

TEST_F(PlayerInteractionTest, BonusLevelRaisesFinishOnceWhenItsLastWallIsPassed) {
    // A level number equal to the bonus frequency makes this a bonus level.
    P().playerCurrentLevel = P().bonusLVLFrequency;
    AddWall(10.f, WallType::Destroyable, true);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::FinishBonusLVL, "finish");
    StartRun();
    // The wall is raised, so the hero runs under it unbroken: passing is enough to finish. Running
    // on to 30 would expose a second raise.
    RunTo(30.f);
    EXPECT_EQ(rec.Count("finish"), 1);
}

// The profile is at first-run level 1, and the hint is measured from the trap at 40, not from the
// ordinary wall at 10.
TEST_F(PlayerInteractionTest, TutorialHintComesFiveUnitsBeforeTheFirstTrap) {
    AddWall(10.f, WallType::Destroyable);
    AddWall(40.f, WallType::Undestroyable);
    testing_support::EventRecorder rec;
    rec.Watch(game::Observer::ShowTutor, "tutor");
    StartRun();
    // RunTo can overshoot by about 0.08, so stopping at 34.9 still leaves the hero short of 35.
    RunTo(34.9f);
    EXPECT_EQ(rec.Count("tutor"), 0);
    RunTo(35.1f);
    EXPECT_EQ(rec.Count("tutor"), 1);
    // Stops before contact at 39.7, so the run is still going when the hint is counted again.
    RunTo(38.f);
    EXPECT_EQ(rec.Count("tutor"), 1);
}

}  // namespace
}  // namespace player_test
