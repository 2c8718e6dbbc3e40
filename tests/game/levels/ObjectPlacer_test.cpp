/*
 * Builds levels through the fixture and compares what the placer put along the road with the rules
 * for road pieces, mountains, walls, the key and coins. A build fills two sides that are read
 * together: the placer's own object lists, and the current level's obstacles, traps, key and
 * coins. Wall positions drive the rest, since the key takes a wall's distance and the coin rows
 * are computed from the gaps between neighbouring walls. The last case plays the same levels in
 * two scenes to show that objects from the pools behave like new ones.
 */
#include "game/levels/ObjectPlacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "app/SceneHash.h"
#include "app/content/LevelTemplates.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "game/levels/CoinBehaviour.h"
#include "game/levels/Key.h"
#include "game/levels/ObstaclePrefabData.h"
#include "path/RoadMeshCreator.h"

namespace {

using game::WallType;
using game::WorldType;
using levels_test::LevelScene;

// An entry whose object has been destroyed reads as "(gone)" instead of being followed.
std::vector<std::string> Names(const game::ObjectPlacer::Objects& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r ? r->name : "(gone)");
    return out;
}

TEST(ObjectPlacerRoad, MiningRhythmForNewPiecesAndReuseInOrder) {
    LevelScene s;
    // With a spacing of 4 the road of 88 gives ceil((88 - 4) / 4) - 1 = 20 pieces, the count that
    // the piece test below also uses.
    s.Straight(WorldType::Mining, 2, 4.f * 22.f);  // start + 20 pieces + finish room
    s.Build(WorldType::Mining, 2);
    const auto& t = s.catalogue().listOfWorlds[1].roadPrefabs;
    // Indices into the world's three road templates. Counted from 1, pieces 5, 10, 15 and 20 use
    // template 2, pieces 6, 12 and 18 use template 1, and the rest use template 0. The table ends
    // before piece 30, where the two rhythms would first meet.
    const int rhythm[] = {0, 0, 0, 0, 2, 1, 0, 0, 0, 2, 0, 1, 0, 0, 2, 0, 0, 1, 0, 2};
    const auto names = Names(s.placer->miningRoadPieces);
    ASSERT_GE(names.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(names[i], t[static_cast<std::size_t>(rhythm[i])]) << "piece " << i + 1;

    // Plain pointers are kept to compare identity: the next build must leave the same object with
    // the same template at the same place in the list, and may append more pieces behind them.
    std::vector<engine::GameObject*> first;
    for (const auto& r : s.placer->miningRoadPieces) first.push_back(r.Get());
    s.Build(WorldType::Mining, 3);  // a real, longer level of the same world
    ASSERT_GE(s.placer->miningRoadPieces.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(s.placer->miningRoadPieces[i].Get(), first[i]) << i;
        EXPECT_EQ(s.placer->miningRoadPieces[i]->name, names[i]) << i;
    }
}

TEST(ObjectPlacerRoad, PieceCountAndFinishFollowTheRoadInEveryWorld) {
    LevelScene s;
    s.Build(WorldType::Primitive, 2);
    // The primitive world draws its road as one generated mesh and sets the finish 5 before the
    // end. The two worlds below lay pieces instead, so their mesh has to come out empty.
    EXPECT_NEAR(s.level().finishDist, s.road().length() - 5.f, 1e-4f);
    ASSERT_TRUE(s.placer->roadMeshCreator->meshHolder());
    EXPECT_GT(s.placer->roadMeshCreator->mesh()->vertices.size(), 0u);

    for (WorldType w : {WorldType::Mining, WorldType::Third}) {
        s.Build(w, 4);
        const float len = s.road().length();
        const auto& pieces = w == WorldType::Mining ? s.placer->miningRoadPieces : s.placer->villageRoadPieces;
        int active = 0;
        // Counts live and active pieces, so a hidden spare left in the list would not add to the
        // number.
        for (const auto& p : pieces) active += p && p->activeSelf();
        // Pieces start after the start gate's own step and stop one piece before the end.
        EXPECT_EQ(active, static_cast<int>(std::ceil((len - s.placer->roadSpacing) / s.placer->roadSpacing)) - 1);
        // The finish stands one step after the last piece. For a road of 90 and a spacing of 4
        // there are ceil(86 / 4) - 1 = 21 pieces and the finish is at 4 * 22 = 88, less than one
        // spacing before the end.
        EXPECT_NEAR(s.level().finishDist, s.placer->roadSpacing * static_cast<float>(active + 1), 1e-3f);
        EXPECT_LT(s.level().finishDist, len);
        EXPECT_GE(s.level().finishDist, len - s.placer->roadSpacing);
        EXPECT_TRUE(s.placer->start && s.placer->start->activeSelf());
        EXPECT_TRUE(s.placer->roadMeshCreator->mesh()->vertices.empty());
    }
}

TEST(ObjectPlacerRoad, WorldChangeDestroysOtherWorldsAndMovesTheWater) {
    LevelScene s;
    s.Build(WorldType::Mining, 3);
    ASSERT_FALSE(s.placer->miningRoadPieces.empty());
    ASSERT_FALSE(s.placer->miningMountains.empty());
    EXPECT_FLOAT_EQ(s.placer->waterPlane->transform().position().y, -4.5f);
    // These references are held outside the placer, so they show that the objects themselves are
    // gone and not merely that the placer emptied its lists.
    engine::Ref<engine::GameObject> piece = s.placer->miningRoadPieces[0];
    engine::Ref<engine::GameObject> mountain = s.placer->miningMountains[0];
    engine::Ref<engine::GameObject> scenery = s.placer->finishEnvironment;
    ASSERT_TRUE(scenery);

    s.Build(WorldType::Third, 3);
    EXPECT_FLOAT_EQ(s.placer->waterPlane->transform().position().y, -2.5f);
    EXPECT_TRUE(s.placer->miningRoadPieces.empty());
    EXPECT_FALSE(piece);
    EXPECT_FALSE(mountain);
    EXPECT_FALSE(scenery);
    EXPECT_FALSE(s.placer->villageMountains.empty());

    s.Build(WorldType::Primitive, 3);
    EXPECT_FLOAT_EQ(s.placer->waterPlane->transform().position().y, -0.2f);
    EXPECT_TRUE(s.placer->villageRoadPieces.empty());
    EXPECT_TRUE(s.placer->villageMountains.empty());
    EXPECT_FALSE(s.placer->finishEnvironment);
}

TEST(ObjectPlacerRoad, VillageRunsShareOneDrawnTemplate) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        LevelScene s(seed);
        s.Build(WorldType::Third, 20);
        const auto names = Names(s.placer->villageRoadPieces);
        // 29 is the opening stretch of 5 plus four runs of 6. Without this minimum the loop below
        // could pass with hardly a run to look at; a last run cut short by the road's end is not
        // compared.
        ASSERT_GE(names.size(), 29u);
        const auto& first = s.catalogue().listOfWorlds[2].roadPrefabs[0];
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(names[i], first);
        for (std::size_t run = 5; run + 6 <= names.size(); run += 6)
            for (std::size_t i = run; i < run + 6; ++i)
                EXPECT_EQ(names[i], names[run]) << "seed " << seed << " piece " << i + 1;
    }
}

TEST(ObjectPlacerRoad, MountainsLineTheRoadAndEndInTheFinishScenery) {
    LevelScene s;
    s.Build(WorldType::Mining, 5);
    // Neighbouring mountains overlap by 1, since the spacing is the mesh depth less 1. A depth of
    // 31 would give a spacing of 30 and, on a road of 200, ceil(200 / 30) = 7 mountains.
    const float spacing = s.placer->miningMountainMesh->bounds().size.z - 1.f;
    EXPECT_FLOAT_EQ(s.placer->mountainSpacing, spacing);
    EXPECT_EQ(s.placer->miningMountains.size(), static_cast<std::size_t>(std::ceil(s.road().length() / spacing)));
    ASSERT_TRUE(s.placer->finishEnvironment);
    const auto last = s.placer->miningMountains.back()->transform().position();
    EXPECT_NEAR(glm::length(s.placer->finishEnvironment->transform().position() - last), 0.f, 1e-4f);
}

TEST(ObjectPlacerRoad, StartUpCleaningEmptiesEveryHolder) {
    LevelScene s;
    s.Build(WorldType::Mining, 7);
    s.generator->CleanLvl();
    // The holders are counted after this step, once the frame in which the level was cleaned has
    // ended.
    s.ctx->scene.Step(0.f);
    for (auto* holder : {s.placer->roadHolder.Get(), s.placer->wallsHolder.Get(), s.placer->mountainsHolder.Get(),
                         s.placer->coinsHolder.Get()})
        EXPECT_EQ(holder->transform().childCount(), 0u) << holder->name;
    EXPECT_TRUE(s.placer->miningRoadPieces.empty());
    EXPECT_TRUE(s.placer->miningWalls.empty());
    EXPECT_TRUE(s.placer->coinsList.empty());
    EXPECT_FALSE(s.placer->key);
    EXPECT_FALSE(s.placer->finishEnvironment);
}

// ---- walls -------------------------------------------------------------------------------

float Gap(const game::ObstacleDTO& a, const game::ObstacleDTO& b) { return b.distanceFromStart - a.distanceFromStart; }

TEST(ObjectPlacerWalls, SpacingByTypePairAndTrapRules) {
    LevelScene s(7);
    s.player().playerWinsAmount = 100;  // not a newbie
    int runBefore = 0;                  // destroyable walls in a row, carried across builds
    int traps = 0;
    const auto& cat = s.catalogue();
    for (int n = 1; n <= 20; ++n) {
        // Bonus levels are left out of the build altogether, so runBefore misses no wall that the
        // placer has placed in this scene.
        if (n % 6 == 0) continue;
        s.Build(WorldType::Mining, n);
        const auto& obs = s.level().obstacles;
        const float len = s.road().length();
        ASSERT_FALSE(obs.empty());
        for (std::size_t i = 0; i < obs.size(); ++i) {
            const auto& o = obs[i];
            ASSERT_TRUE(o.obstacle);
            EXPECT_EQ(o.walltype, o.obstacle->WallType());
            if (i > 0) {
                const float g = Gap(obs[i - 1], o);
                const WallType p = obs[i - 1].walltype, t = o.walltype;
                // The allowed gap depends on the wall before and the wall itself: 1 to 2 between
                // destroyable walls, 5 to 6 before a trap, 3 to 5 after one. Two traps in a row
                // would have 6 to 8, but the rule of five destroyable walls between traps, checked
                // below, already excludes that pair.
                const float lo = p == WallType::Destroyable ? (t == WallType::Destroyable ? 1.f : 5.f)
                                                            : (t == WallType::Destroyable ? 3.f : 6.f);
                const float hi = p == WallType::Destroyable ? (t == WallType::Destroyable ? 2.f : 6.f)
                                                            : (t == WallType::Destroyable ? 5.f : 8.f);
                EXPECT_GE(g, lo - 0.02f) << n << ":" << i;
                EXPECT_LE(g, hi + 0.02f) << n << ":" << i;
                // Gaps are whole numbers up to the tolerance.
                EXPECT_LT(std::fabs(g - std::round(g)), 0.02f);
            }
            if (o.walltype == WallType::Undestroyable) {
                ++traps;
                EXPECT_GE(runBefore, 5) << "level " << n << " wall " << i;
                // The window for traps is tested at the wall before the trap, where the placer
                // stood when it chose, and not at the trap itself. If the window closed at 160, a
                // trap at 165 after a wall at 159 would still be right. The first wall has no
                // predecessor, so the start offset stands in.
                const float reached =
                    i == 0 ? static_cast<float>(cat.wallOffsetFromStart) : obs[i - 1].distanceFromStart;
                EXPECT_GT(reached, len * cat.firstUndestroyableWallFactor - 0.02f);
                EXPECT_LE(reached, len * cat.lastUndestroyableWallFactor + 0.02f);
                runBefore = 0;
            } else {
                ++runBefore;
            }
        }
        // The last wall ends the level: less than wallOffsetFromFinish of road is left after it.
        EXPECT_LE(len - obs.back().distanceFromStart, static_cast<float>(cat.wallOffsetFromFinish) + 0.02f);
        // The widest gap is 8, so the last step can pass the limit by less than that. With an
        // offset of 10 from the finish, between 2 and 10 of road would be left.
        EXPECT_GT(len - obs.back().distanceFromStart, static_cast<float>(cat.wallOffsetFromFinish) - 8.f);
    }
    EXPECT_GT(traps, 20);
}

TEST(ObjectPlacerWalls, NewbieNeverGetsMoreTrapsThanTheLevelAllows) {
    for (int limit : {0, 1, 2}) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            LevelScene s(seed);
            // Index 3 is level 4, the one built below; changing another entry would leave the
            // limit without effect.
            auto& l = s.catalogue().listOfWorlds[0].levels[3];
            l.isNewbie = true;
            l.maxObstacles = limit;
            s.player().playerWinsAmount = 5;  // still a newbie (at most newbieLevel wins)
            s.Build(WorldType::Primitive, 4);
            EXPECT_LE(static_cast<int>(s.level().UndestroyableObstacles.size()), limit);
            // A limit above 0 still has to yield a trap, so an empty result may not pass as
            // keeping within the limit.
            if (limit > 0) {
                EXPECT_GE(s.level().UndestroyableObstacles.size(), 1u);
            }
            s.player().playerWinsAmount = 6;  // no longer a newbie: no limit
            s.Build(WorldType::Primitive, 4);
            // Without the limit a build must exceed 0 or 1 traps. For a limit of 2 nothing is
            // demanded, as the draw need not give three.
            if (limit < 2) {
                EXPECT_GT(static_cast<int>(s.level().UndestroyableObstacles.size()), limit);
            }
        }
    }
}

TEST(ObjectPlacerWalls, BonusLevelsAreAllDestroyableWithRaisedArcs) {
    LevelScene s(3);
    const auto& cat = s.catalogue();
    int arcs = 0;
    // Every sixth level is a bonus level, with its own spacing and without coins, key or traps.
    for (int n : {6, 12, 18}) {
        s.Build(WorldType::Third, n);
        const auto& obs = s.level().obstacles;
        ASSERT_GT(obs.size(), 50u);
        EXPECT_TRUE(s.level().UndestroyableObstacles.empty());
        EXPECT_TRUE(s.level().coins.empty());
        EXPECT_FALSE(s.level().key);
        std::size_t i = 0;
        while (i < obs.size()) {
            EXPECT_EQ(obs[i].walltype, WallType::Destroyable);
            // Low walls are stepped over one at a time. The arc check further down looks at obs[i
            // - 1], so the walk relies on the level opening with a low wall.
            if (!obs[i].obstacle->IsUp()) {
                ++i;
                continue;
            }
            // An arc: wallsInParabola raised walls at the authored heights, 0.8 apart, then one low wall.
            ++arcs;
            // The end of the road may cut an arc short.
            for (int k = 0; k < cat.wallsInParabola && i < obs.size(); ++k, ++i) {
                EXPECT_TRUE(obs[i].obstacle->IsUp());
                EXPECT_NEAR(Gap(obs[i - 1], obs[i]), 0.8f, 0.02f);
                const glm::vec3 p = obs[i].obstacle->transform().position();
                EXPECT_NEAR(p.y, cat.offsetsY[static_cast<std::size_t>(k)], 1e-4f);
            }
            // The low wall that closes an arc is checked here but i stays on it; the next round of
            // the outer loop sees it as an ordinary low wall and moves on.
            if (i < obs.size()) {
                EXPECT_FALSE(obs[i].obstacle->IsUp());
                EXPECT_NEAR(Gap(obs[i - 1], obs[i]), 0.8f, 0.02f);
            }
        }
        // Two gaps exist in a bonus level: 1.5 between low walls outside an arc, and 0.8 inside an
        // arc and at its two ends.
        for (std::size_t k = 1; k < obs.size(); ++k) {
            const float g = Gap(obs[k - 1], obs[k]);
            EXPECT_TRUE(std::fabs(g - 1.5f) < 0.02f || std::fabs(g - 0.8f) < 0.02f) << g;
        }
    }
    EXPECT_GT(arcs, 0);
}

// ---- key -----------------------------------------------------------------------------

TEST(ObjectPlacerKey, KeyRules) {
    LevelScene s(11);
    // With this many wins the newbie limit on traps does not apply, which makes levels with two or
    // more traps likely enough for the loop below.
    s.player().playerWinsAmount = 100;
    s.Build(WorldType::Primitive, 1);
    EXPECT_FALSE(s.level().key) << "level 1 of world 0 never has a key";

    int withKey = 0;
    for (int n : {2, 3, 4, 5, 7, 8}) {
        s.Build(WorldType::Primitive, n);
        const auto& traps = s.level().UndestroyableObstacles;
        // The key avoids the first trap, so a level needs two traps before the trap rule can be
        // checked. The count after the loop makes sure that some level got this far.
        if (traps.size() < 2) continue;
        ASSERT_TRUE(s.level().key) << n;
        ++withKey;
        const float d = s.level().key->DistanceFromStart;
        // Exact comparison works because the key takes over the distance of its trap unchanged.
        EXPECT_NE(d, traps[0].distanceFromStart) << "never on the first trap";
        bool onTrap = false;
        for (const auto& t : traps) onTrap |= t.distanceFromStart == d;
        EXPECT_TRUE(onTrap);
        const glm::vec3 p = s.level().key->transform().position();
        EXPECT_NEAR(p.y, 2.f, 1e-4f);
    }
    EXPECT_GT(withKey, 0);

    s.player().currency.collectedKey = 3;
    s.Build(WorldType::Primitive, 2);
    EXPECT_FALSE(s.level().key) << "3 keys held";
    // Two held keys still allow another one, as the build of level 3 below shows. What stops level
    // 2 is its entry in keyLevels, which counts from 0 and so holds 1.
    s.player().currency.collectedKey = 2;
    s.player().keyLevels = {1};
    s.Build(WorldType::Primitive, 2);
    EXPECT_FALSE(s.level().key) << "already collected";
    s.Build(WorldType::Primitive, 3);
    EXPECT_TRUE(s.level().key);
    s.Build(WorldType::Primitive, 6);
    EXPECT_FALSE(s.level().key) << "bonus level";
}

TEST(ObjectPlacerKey, WithoutTrapsTheKeySkipsTheFirstSixWalls) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        LevelScene s(seed);
        s.catalogue().listOfWorlds[0].traps.clear();  // a world whose traps fall back to walls
        s.Build(WorldType::Primitive, 3);
        ASSERT_TRUE(s.level().UndestroyableObstacles.empty());
        ASSERT_TRUE(s.level().key);
        const auto& obs = s.level().obstacles;
        const float d = s.level().key->DistanceFromStart;
        // The size of the list stands for "not found", so a key that matches no wall fails the
        // upper bound below. Index 6 is the seventh wall, the earliest one allowed.
        std::size_t index = obs.size();
        for (std::size_t i = 0; i < obs.size(); ++i)
            if (obs[i].distanceFromStart == d) index = std::min(index, i);
        EXPECT_GE(index, 6u);
        EXPECT_LT(index, obs.size());
    }
}

// ---- coins ---------------------------------------------------------------------------

struct Expected {
    float d;
    float y;
    // Compared with the coin's IsUp: true at the heights 1.5 and 2, false at 0.5.
    bool up;
};

TEST(ObjectPlacerCoins, RowsByGapWithRaisedEndsAndTheKeyAboveATrap) {
    LevelScene s(5);
    // The last of the twelve repetitions ends at 20 + 30 * 11 + 25.5 = 375.5, so a road of 400
    // holds the whole row.
    s.Straight(WorldType::Primitive, 2, 400.f);
    s.Build(WorldType::Primitive, 2);
    const float size = s.placer->coinSize;
    const float off = s.placer->coinOffset;
    ASSERT_GT(size, 0.f);
    // A hand-made row of walls repeated along the road: D D U D U U D (gaps 2, 6, 4, 6, 7, 0.5).
    s.level().Reset();
    auto& obs = s.level().obstacles;
    // Consecutive repetitions are 30 - 25.5 = 4.5 apart, which adds one more gap between
    // destroyable walls. Together the gaps cover all four pairs of wall types.
    const std::pair<float, WallType> pattern[] = {{0.f, WallType::Destroyable},    {2.f, WallType::Destroyable},
                                                  {8.f, WallType::Undestroyable},  {12.f, WallType::Destroyable},
                                                  {18.f, WallType::Undestroyable}, {25.f, WallType::Undestroyable},
                                                  {25.5f, WallType::Destroyable}};
    for (int rep = 0; rep < 12; ++rep)
        for (const auto& [d, t] : pattern) {
            // The wall object stays empty: pickups have to be placed from distance and type alone.
            game::ObstacleDTO dto{20.f + 30.f * static_cast<float>(rep) + d, t, {}};
            obs.push_back(dto);
            // Traps go into both lists, since the key is drawn from this one and the coin rows
            // follow the full one.
            if (t == WallType::Undestroyable) s.level().UndestroyableObstacles.push_back(dto);
        }
    s.player().playerCurrentLevel = 2;
    int filled = 0, emptyGaps = 0, keyGapsFilled = 0;
    // Each placement draws anew; repeat until the gap after the key's trap was drawn too.
    for (int attempt = 0; attempt < 12 && keyGapsFilled == 0; ++attempt) {
        // The check below accounts for the whole list from index 0, so coins of an earlier attempt
        // may not remain in it.
        s.level().coins.clear();
        s.placer->PlacePickups();
        ASSERT_TRUE(s.level().key);
        const float keyAt = s.level().key->DistanceFromStart;

        // Computes the full row for the gap after wall i, which therefore needs a wall at i + 1.
        // As an example take size 1 and offset 1, so n is the gap divided by 2 and the step is
        // 1.5. A gap of 6 from a destroyable wall to a trap gives three coins: low at 1 and 2.5,
        // then a raised one 1.5 before the trap, at 4.5.
        auto expect = [&](std::size_t i) {
            std::vector<Expected> e;
            const float di = obs[i].distanceFromStart, dn = obs[i + 1].distanceFromStart;
            const bool nextTrap = obs[i + 1].walltype == WallType::Undestroyable;
            const int n = static_cast<int>(std::floor((dn - di) / (size + off)));
            const float step = off * 0.5f + size;
            if (obs[i].walltype == WallType::Destroyable) {
                for (int k = 1; k <= n; ++k)
                    e.push_back(k == n && nextTrap ? Expected{dn - (size + off * 0.5f), 1.5f, true}
                                                   : Expected{di + (size + off) * 0.5f + (k - 1) * step, 0.5f, false});
            } else {
                // A coin floats above the trap itself unless the key already hangs there.
                if (keyAt != di) e.push_back({di, 2.f, true});
                // With the same example numbers, a gap of 6 between two traps gives a raised coin
                // at 1.5, a low one at 3 and a raised one at 5.5. The first coin is tested before
                // the last, so a row of one takes the position after the trap.
                for (int k = 1; k <= n; ++k) {
                    if (k == 1)
                        e.push_back({di + step, 1.5f, true});
                    else if (k == n && nextTrap)
                        e.push_back({dn - size + off * 0.5f, 1.5f, true});
                    else
                        e.push_back({di + step + (k - 1) * step, 0.5f, false});
                }
            }
            return e;
        };
        const auto& coins = s.level().coins;
        std::size_t c = 0;
        for (std::size_t i = 0; i + 1 < obs.size(); ++i) {
            const auto e = expect(i);
            // The draw may leave a gap empty, and the coins do not say which gap they belong to.
            // The first expected coin decides: if the next unread coin is not there, the gap
            // counts as empty and c stays put; if it is, the whole row must follow.
            const bool match = !e.empty() && c < coins.size() &&
                               std::fabs(coins[c]->DistanceFromStart - e[0].d) < 1e-3f &&
                               std::fabs(coins[c]->transform().position().y - e[0].y) < 1e-4f;
            if (!match) {
                ++emptyGaps;
                continue;
            }
            ++filled;
            // The key stands on one trap, so an attempt adds at most one here, and the loop ends
            // as soon as it does. That is why exactly 1 is expected at the end.
            if (obs[i].distanceFromStart == keyAt) ++keyGapsFilled;
            for (const Expected& x : e) {
                ASSERT_LT(c, coins.size());
                EXPECT_NEAR(coins[c]->DistanceFromStart, x.d, 1e-3f) << "gap " << i;
                EXPECT_NEAR(coins[c]->transform().position().y, x.y, 1e-4f) << "gap " << i;
                EXPECT_EQ(coins[c]->IsUp, x.up) << "gap " << i;
                ++c;
            }
        }
        // A row that starts at a wrong place matches no gap and leaves c behind, so this line is
        // what reports it.
        ASSERT_EQ(c, coins.size()) << "every coin belongs to a gap's row";
        EXPECT_EQ(s.placer->coinsList.size(), coins.size());
        s.ctx->scene.Step(0.f);
    }
    // An attempt covers 83 gaps. Both counts must pass 10, so a placer that filled all gaps or
    // none would fail.
    EXPECT_GT(filled, 10);
    EXPECT_GT(emptyGaps, 10);
    EXPECT_EQ(keyGapsFilled, 1) << "the key's trap gap, drawn, has no height-2 coin and matches its row";
}

}  // namespace

namespace {

// What a player could meet of a level's walls and coins.
struct Placed {
    // Names are kept in scene order, so objects from a pool must also come back in the order in
    // which new ones would be created.
    std::vector<std::string> objects;  // the scene's objects, in order
    std::vector<std::string> walls;    // one line per wall
    std::vector<std::string> coins;
    // Covers the whole scene; the text lines beside it are there to show which wall or coin
    // differs.
    std::uint64_t hash = 0;
    // Number of routines still running, which would reveal one carried over from an object's
    // earlier use.
    std::size_t routines = 0;
    bool operator==(const Placed&) const = default;
};

// Writes down the state that an earlier use could leave on a reused object: destroyed or triggered
// flags, the animator's state and time, hidden renderers, taken coins. Dead references become
// "(gone)", so a missing object shows up as a difference and not as a crash.
Placed Look(LevelScene& s) {
    Placed out;
    for (const auto& o : s.ctx->scene.objects()) out.objects.push_back(o->name);
    for (const auto& o : s.level().obstacles) {
        const game::ObstaclePrefabData* w = o.obstacle.Get();
        if (!w) {
            out.walls.push_back("(gone)");
            continue;
        }
        const engine::Animator* a = w->animator.Get();
        std::string line = w->gameObject()->name + " " + std::to_string(o.distanceFromStart);
        line += w->gameObject()->activeInHierarchy() ? " shown" : " hidden";
        line += w->IsDestroyed() ? " destroyed" : "";
        line += w->IsTriggered() ? " triggered" : "";
        line += a ? " " + a->currentState() + " " + std::to_string(a->stateTime()) : " (no animator)";
        for (const auto& r : w->meshRenderers) line += r && r->enabled() ? " drawn" : " undrawn";
        out.walls.push_back(line);
    }
    for (const auto& c : s.level().coins)
        out.coins.push_back(c ? std::to_string(c->DistanceFromStart) + (c->IsUp ? " up" : "") +
                                    (c->IsPickedUp() ? " taken" : "") +
                                    (c->gameObject()->activeInHierarchy() ? " shown" : " hidden")
                              : "(gone)");
    out.hash = app::SceneHash(s.ctx->scene);
    out.routines = s.ctx->scene.runningRoutines();
    return out;
}

// Walls, coins and scenery come back from their templates' pools for the next build exactly
// as new ones: two scenes on one seed play the same levels, one drops its pools (its
// templates are registered again) before the last build, and that level must come out the
// same in both, also after walls burst (one still in its burst), a trap went off and coins
// were taken, and after a world change and back (the other world's pieces were released).
TEST(ObjectPlacerReuse, ABuildFromThePoolsEqualsOneFromNewObjects) {
    using Builds = std::vector<std::pair<WorldType, int>>;
    // The last pair of a list is the build that gets compared; the ones before it fill the pools.
    // They cover a change of level, the same level twice, and a visit to another world in between.
    for (const Builds& builds : {Builds{{WorldType::Primitive, 3}, {WorldType::Primitive, 4}},
                                 Builds{{WorldType::Mining, 20}, {WorldType::Mining, 2}},
                                 Builds{{WorldType::Third, 11}, {WorldType::Third, 11}},
                                 Builds{{WorldType::Mining, 20}, {WorldType::Primitive, 3}, {WorldType::Mining, 20}}}) {
        SCOPED_TRACE(static_cast<int>(builds.back().first));
        // Both scenes share the seed and go through the same steps, so their random draws stay in
        // line. An extra draw in one of them would make the levels differ for a reason unrelated
        // to the pools.
        LevelScene pooled(9), fresh(9);
        // Addresses from the pooled scene, kept for comparison and not followed, as some of the
        // objects may be gone later.
        std::set<const engine::GameObject*> before;
        for (LevelScene* s : {&pooled, &fresh}) {
            s->player().playerWinsAmount = 100;
            for (std::size_t i = 0; i + 1 < builds.size(); ++i) {
                s->Build(builds[i].first, builds[i].second);
                for (const auto& o : s->ctx->scene.objects())
                    if (s == &pooled) before.insert(o.get());
            }
            auto& walls = s->level().obstacles;
            auto& coins = s->level().coins;
            ASSERT_GT(walls.size(), 3u);
            ASSERT_GT(coins.size(), 2u);
            walls[0].obstacle->HandleBasicDestroy();
            walls[1].obstacle->TriggerTrap();
            coins[0]->PickUp();
            coins[2]->PickUp();
            // Ten steps of 0.5 give the first burst 5 seconds to run out. The wall burst after the
            // loop gets just 0.1, so the next build takes it back in the middle of its animation.
            for (int i = 0; i < 10; ++i) s->ctx->scene.Step(0.5f);
            walls[2].obstacle->HandleBasicDestroy();
            s->ctx->scene.Step(0.1f);
        }
        // Done after the last use of the old objects and right before the compared build; any
        // earlier, the following builds would fill the new pools again.
        app::content::RegisterLevelTemplates(fresh.ctx->scene.prefabs(),
                                             {fresh.ctx->playerStorage.get(), fresh.ctx->soundEvent.get()});
        pooled.Build(builds.back().first, builds.back().second);
        fresh.Build(builds.back().first, builds.back().second);

        const Placed a = Look(pooled), b = Look(fresh);
        EXPECT_EQ(a.objects, b.objects);
        EXPECT_EQ(a.walls, b.walls);
        EXPECT_EQ(a.coins, b.coins);
        EXPECT_EQ(a.hash, b.hash);
        EXPECT_EQ(a.routines, b.routines);
        // Without a reused wall the two scenes would be equal for the trivial reason that both
        // made new objects, so at least one wall must be an object seen before.
        std::size_t reused = 0;
        for (const auto& w : pooled.level().obstacles) reused += before.count(w.obstacle->gameObject());
        EXPECT_GT(reused, 0u) << "the pooled scene took its walls from the pool";
    }
}

}  // namespace
