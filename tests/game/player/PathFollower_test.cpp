/*
 * Runs the hero along the road and checks the distance travelled, the win, the return to the
 * start, the skipped level and the analytics of a run. Tests set up walls and a finish, start the
 * run and advance it by frames or to a distance. They then read the follower, the hero's
 * transform, or the events recorded by a sink.
 */
#include "game/player/PathFollower.h"

#include <memory>

#include "PlayerFixture.h"
#include "game/services/Metrica.h"
#include "sdk/RecordingAnalyticsSink.h"
#include "support/EventRecorder.h"

namespace player_test {
namespace {

using game::WallType;

class PathFollowerTest : public RunFixture {};

TEST_F(PathFollowerTest, WinComesOnceInTheFirstFramePastTheFinishMinusOne) {
    for (float fps : {30.f, 60.f, 120.f}) {
        SCOPED_TRACE(fps);
        // Each pass reuses the same level, so the wall of the previous frame rate has to go first.
        level.obstacles.clear();
        AddWall(5.f, WallType::Destroyable);
        level.finishDist = 20.f;
        testing_support::EventRecorder rec;
        rec.Watch(game::Observer::GameWin, "win");
        StartRun();
        float before = 0.f;
        // The bound of 30, well past the finish, ends the loop if the win never comes.
        while (rec.Count("win") == 0 && follower->DistanceTravelled() < 30.f) {
            before = follower->DistanceTravelled();
            scene->Step(1.f / fps);
        }
        ASSERT_EQ(rec.Count("win"), 1);
        // These two checks bracket the winning frame: it began at or before 19, the finish of 20
        // minus 1, and its own step carried the hero past that point.
        EXPECT_LE(before, 19.f);
        EXPECT_GT(before + follower->speed / fps, 19.f);
        EXPECT_FLOAT_EQ(follower->DistanceTravelled(), 20.f) << "stands on the finish after the win";
        // Progress is a rounded percentage of the finish distance, and 100 / 20 gives the factor
        // 5. It uses the distance reached by the step, not the 20 the hero is then placed on:
        // 19.08 gives 95.
        EXPECT_EQ(level.progress, static_cast<int>(std::nearbyint((before + follower->speed / fps) * 5.f)));
        Frames(20);
        EXPECT_EQ(rec.Count("win"), 1);
    }
}

TEST_F(PathFollowerTest, AdvancesBySpeedTimesFrameAndDropsTheRoll) {
    AddWall(100.f, WallType::Destroyable);
    StartRun();
    Frames(60);
    EXPECT_NEAR(follower->DistanceTravelled(), 5.f, 1e-3f);
    EXPECT_NEAR(hero->transform().position().z, 5.f, 1e-3f);
    EXPECT_NEAR(hero->transform().eulerAngles().z, 0.f, 1e-3f);
}

TEST_F(PathFollowerTest, ResetPutsTheHeroAtTheStartWithTheMenuHeading) {
    AddWall(100.f, WallType::Destroyable);
    StartRun();
    Frames(30);
    game::Observer::GamePreview.Raise();
    EXPECT_FLOAT_EQ(follower->DistanceTravelled(), 0.f);
    const glm::vec3 e = hero->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.f, 1e-3f);
}

TEST_F(PathFollowerTest, SkipCountsAWinWithoutMovingTheHero) {
    AddWall(100.f, WallType::Destroyable);
    StartRun();
    Frames(30);
    const float d = follower->DistanceTravelled();
    game::Observer::SkipLevel.Raise();
    // No frame passes between the event and these checks, so the distance must be exactly the one
    // read before.
    EXPECT_EQ(P().playerWinsAmount, 1);
    EXPECT_FLOAT_EQ(follower->DistanceTravelled(), d);
}

TEST_F(PathFollowerTest, LevelStartIsReportedOncePerRunAndLevelNamesFollowTheWorld) {
    auto sink = std::make_shared<sdk::RecordingAnalyticsSink>();
    engine::GameObject* go = scene->CreateGameObject("Metrica");
    go->SetActive(false);
    go->AddComponent<game::Metrica>()->analyticsSink = sink;
    go->SetActive(true);
    P().worldType = game::WorldType::Mining;
    // Level 7 of this world is reported as 27 in both events below, with the world name
    // capitalised in level_start and in lower case in level_finish.
    P().playerCurrentLevel = 7;
    AddWall(20.f, WallType::Undestroyable);
    AddWall(100.f, WallType::Destroyable);
    auto count = [&](const std::string& name) {
        // Each comparison yields 0 or 1, so the sum is the number of events with that name.
        int n = 0;
        for (const auto& e : sink->events) n += e.name == name;
        return n;
    };
    StartRun();
    Frames(30);
    EXPECT_EQ(count("level_start"), 1);
    RunTo(30.f);  // lost at the trap
    ASSERT_EQ(count("level_finish"), 1);
    StartRun();
    Frames(30);
    EXPECT_EQ(count("level_start"), 2);
    for (const auto& e : sink->events) {
        if (e.name == "level_start") {
            EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(e, "level_name"), "Mining_27");
        }
        if (e.name == "level_finish") {
            EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(e, "level_name"), "mining_27");
            EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(e, "result"), "lose");
        }
    }
}

}  // namespace
}  // namespace player_test
