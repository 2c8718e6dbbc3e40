/*
 * Builds catalogue levels through the scene fixture and checks what generation leaves behind: the
 * current level's data, the registered road, the walls and the finish. Build sets the profile's
 * world and level number, runs the generator and steps the scene once, while the refusal cases
 * call GenerateLevel directly on top of a good level. SavePoints goes the other way, from the
 * curve held in the generator back into the catalogue.
 */
#include "game/levels/LevelGenerator.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/levels/Key.h"
#include "game/levels/ObstaclePrefabData.h"

namespace {

using game::WorldType;
using levels_test::LevelScene;

TEST(LevelGenerator, BuildsTheProfilesLevelAndRegistersItsRoad) {
    LevelScene s;
    EXPECT_EQ(s.ctx->dependencyContainer->RoadPath.Get(), s.generator->roadPath.Get());
    s.Build(WorldType::Mining, 1);
    // LevelID counts from 0 while the level number counts from 1, so level 1 has the id 0.
    EXPECT_EQ(s.level().LevelID, 0);
    const auto& points = s.catalogue().listOfWorlds[1].levels[0].points;
    EXPECT_EQ(s.level().currentLevel.points.size(), points.size());
    EXPECT_EQ(s.generator->cashedPath.NumAnchorPoints(), static_cast<int>(points.size()));
    // The last authored point is compared at height 0: the road keeps the point's x and z but lies
    // flat.
    EXPECT_NEAR(glm::length(s.road().GetPointAtDistance(s.road().length(), path::EndOfPathInstruction::Stop) -
                            glm::vec3(points.back().x, 0.f, points.back().z)),
                0.f, 1e-3f);
}

TEST(LevelGenerator, AWorldWithoutLevelsOrABadNumberKeepsThePreviousLevel) {
    LevelScene s;
    s.Build(WorldType::Primitive, 3);
    const float len = s.road().length();
    const auto walls = s.level().obstacles.size();
    // Number 21 is past the 20 levels, 0 is before the first, and the third call meets an emptied
    // world. The LevelID of 2 checked at the end still belongs to level 3, built first.
    s.generator->GenerateLevel(21);
    s.generator->GenerateLevel(0);
    s.catalogue().listOfWorlds[1].levels.clear();
    s.player().worldType = WorldType::Mining;
    s.generator->GenerateLevel(1);
    EXPECT_FLOAT_EQ(s.road().length(), len);
    EXPECT_EQ(s.level().obstacles.size(), walls);
    EXPECT_EQ(s.level().LevelID, 2);
}

TEST(LevelGenerator, SavePointsStoresTheAnchorsOfTheLastCurve) {
    LevelScene s;
    s.generator->cashedPath = path::BezierPath({{0, 0, 0}, {0, 0, 10}, {5, 0, 20}, {5, 0, 30}}, false);
    s.generator->worldToEdit = WorldType::Third;
    // Counted from 1 like the level numbers, so 2 writes levels[1].
    s.generator->lvlToEdit = 2;
    s.generator->SavePoints();
    const auto& l = s.catalogue().listOfWorlds[2].levels[1];
    ASSERT_EQ(l.points.size(), 4u);
    EXPECT_EQ(l.points[2], glm::vec3(5, 0, 20));

    const auto before = s.catalogue().listOfWorlds[2].levels.size();
    s.generator->lvlToEdit = 21;
    s.generator->SavePoints();
    EXPECT_EQ(s.catalogue().listOfWorlds[2].levels.size(), before);
    EXPECT_EQ(s.catalogue().listOfWorlds[2].levels[1].points.size(), 4u);
}

// Every level of the catalogue, built in play order in one scene per seed.
TEST(LevelGenerator, EveryLevelBuildsForHundredSeeds) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        // One scene serves all 60 levels of a seed, so a build also has to cope with whatever the
        // level or world before it left behind.
        LevelScene s(seed);
        s.player().playerWinsAmount = static_cast<int>(seed % 12);  // newbies and not
        for (int w = 0; w < 3; ++w) {
            for (int n = 1; n <= 20; ++n) {
                s.Build(static_cast<WorldType>(w), n);
                const auto& lvl = s.level();
                const float len = s.road().length();
                SCOPED_TRACE(::testing::Message() << "seed " << seed << " world " << w << " level " << n);
                ASSERT_GE(len, 150.f - 1.f);
                ASSERT_LE(len, 300.f + 15.f);
                ASSERT_FALSE(lvl.obstacles.empty());
                ASSERT_GT(lvl.finishDist, 0.f);
                ASSERT_LT(lvl.finishDist, len);
                ASSERT_TRUE(s.placer->finish && s.placer->finish->activeSelf());
                ASSERT_LT(lvl.obstacles.back().distanceFromStart, lvl.finishDist);
                for (const auto& o : lvl.obstacles) ASSERT_TRUE(o.obstacle);
                // Levels 6, 12 and 18 are bonus levels made of destroyable walls alone, so a trap
                // is required just for the others.
                if (n % 6 != 0) {
                    ASSERT_GE(lvl.UndestroyableObstacles.size(), 1u);
                }
            }
        }
    }
}

}  // namespace
