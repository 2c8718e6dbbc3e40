/*
 * Checks the level record on its own, without a scene: a case sets finishDist, the clock or the
 * obstacle list by hand, calls a method and reads the public fields back. OnStartLvl and
 * CountProgress work as a pair on timePlayed, while CountProgress also sets progress and EndType
 * from the position.
 */
#include "game/levels/CurrentLevel.h"

#include <gtest/gtest.h>

#include "engine/Time.h"

namespace {

TEST(CurrentLevel, CountProgressRoundsHalfToEvenAndWinsFrom99) {
    struct Case {
        float pos;
        int progress;
        game::LevelResult end;
    };
    // The win is judged on the rounded percentage: 986 of 1000 is 98.6, becomes 99 and wins, while
    // 984 is 98.4, becomes 98 and loses.
    const Case cases[] = {
        {1000.f, 100, game::LevelResult::win}, {986.f, 99, game::LevelResult::win},
        {984.f, 98, game::LevelResult::lose},  {985.f, 98, game::LevelResult::lose},  // 98.5 -> 98
        {495.f, 50, game::LevelResult::lose},  {505.f, 50, game::LevelResult::lose},  // 49.5 and 50.5 -> 50
        {0.f, 0, game::LevelResult::lose},
    };
    for (const Case& c : cases) {
        game::CurrentLevel level;
        level.finishDist = 1000.f;
        level.CountProgress(c.pos);
        EXPECT_EQ(level.progress, c.progress) << c.pos;
        EXPECT_EQ(level.EndType, c.end) << c.pos;
    }
}

TEST(CurrentLevel, TimePlayedRunsFromStartToCount) {
    engine::Time time;
    game::CurrentLevel level;
    level.time = &time;
    level.finishDist = 10.f;
    time.time = 3.0;
    level.OnStartLvl();
    // Until the level ends, timePlayed holds the start time itself; CountProgress then turns it
    // into the duration, 44.5 - 3 = 41.5.
    EXPECT_FLOAT_EQ(level.timePlayed, 3.f);
    time.time = 44.5;
    level.CountProgress(10.f);
    EXPECT_FLOAT_EQ(level.timePlayed, 41.5f);
}

TEST(CurrentLevel, NoFinishDistanceGivesADefinedProgress) {
    game::CurrentLevel level;
    level.CountProgress(5.f);
    EXPECT_EQ(level.progress, 0);
    EXPECT_EQ(level.EndType, game::LevelResult::lose);
}

TEST(CurrentLevel, FirstUndestroyableWallIsNoneOrTheNearest) {
    game::CurrentLevel level;
    EXPECT_FALSE(level.GetDistanceToFirstUndestroyableWall().has_value());
    // The farther wall is listed first, so returning the first element would fail.
    level.UndestroyableObstacles = {{40.f, game::WallType::Undestroyable, {}},
                                    {25.f, game::WallType::Undestroyable, {}}};
    ASSERT_TRUE(level.GetDistanceToFirstUndestroyableWall().has_value());
    EXPECT_FLOAT_EQ(*level.GetDistanceToFirstUndestroyableWall(), 25.f);
    level.Reset();
    EXPECT_TRUE(level.UndestroyableObstacles.empty());
    EXPECT_FALSE(level.KeyIsPickUp());
}

}  // namespace
