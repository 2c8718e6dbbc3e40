/*
 * Covers the level catalogue in two halves: adding a level to a world or to the whole storage, and
 * moving the catalogue between JSON and memory. The storage cases work on small worlds made by
 * hand. The asset cases start from the shipped levels.json, either writing it out and reading it
 * back or damaging one field at a time and expecting an AssetError that tells where the problem
 * is.
 */
#include "game/levels/LevelsStorage.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/Json.h"
#include "game/levels/LevelsAsset.h"

namespace {

// The points lie 10 apart on a straight line; the cases look at their number alone, which tells
// the added level from the one it replaced.
game::Level WithPoints(int n) {
    game::Level l;
    for (int i = 0; i < n; ++i) l.points.push_back(glm::vec3(0.f, 0.f, 10.f * static_cast<float>(i)));
    return l;
}

TEST(World, AddNewElementReplacesPointsAppendsOrIgnores) {
    game::World w;
    w.levels = {WithPoints(2), WithPoints(2)};
    w.levels[1].isNewbie = true;
    w.levels[1].maxObstacles = 4;

    // The index counts from 0, so 1 is the second level. Its newbie flag and trap limit must
    // survive, since the level passed in carries defaults for both.
    w.AddNewElement(WithPoints(5), 1, game::WorldType::Mining);  // existing: only the points change
    ASSERT_EQ(w.levels.size(), 2u);
    EXPECT_EQ(w.levels[1].points.size(), 5u);
    EXPECT_TRUE(w.levels[1].isNewbie);
    EXPECT_EQ(w.levels[1].maxObstacles, 4);
    EXPECT_EQ(w.worldType, game::WorldType::Mining);

    // Index 3 on two levels would leave a hole at 2, so the new level goes to the end and the size
    // grows by just one.
    w.AddNewElement(WithPoints(3), 3, game::WorldType::Third);  // past the end: appended as the third
    ASSERT_EQ(w.levels.size(), 3u);
    EXPECT_EQ(w.levels[2].points.size(), 3u);
    EXPECT_EQ(w.worldType, game::WorldType::Third);

    // 20 is the first index past a full world and -1 is below the first. The world type must stay
    // Third too, so a refused call may not store the type before it has checked the index.
    for (int bad : {20, -1}) {
        w.AddNewElement(WithPoints(4), bad, game::WorldType::Primitive);
        EXPECT_EQ(w.levels.size(), 3u);
        EXPECT_EQ(w.worldType, game::WorldType::Third);
    }
}

TEST(LevelsStorage, AddNewElementHandsToTheWorldOrSaysSo) {
    game::LevelsStorage s;
    s.listOfWorlds.resize(3);
    s.AddNewElement(WithPoints(4), game::WorldType::Third, 0);
    EXPECT_EQ(s.listOfWorlds[2].levels.size(), 1u);
    EXPECT_TRUE(s.listOfWorlds[0].levels.empty());

    std::ostringstream captured;
    // The buffer of std::cout is put back before the first expectation. Left in place, it would
    // outlive captured, and later output would go to a destroyed stream.
    auto* old = std::cout.rdbuf(captured.rdbuf());
    s.AddNewElement(WithPoints(4), static_cast<game::WorldType>(7), 0);
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "You need to add case statements for new world.\n");
    for (const auto& w : s.listOfWorlds) EXPECT_LE(w.levels.size(), 1u);
}

TEST(LevelsAsset, TheShippedCatalogueHas3WorldsOf20Levels) {
    const game::LevelsStorage s = game::LoadLevelsStorage(std::string(SMASHWAY_ASSETS_DIR) + "/levels.json");
    ASSERT_EQ(s.listOfWorlds.size(), 3u);
    for (const auto& w : s.listOfWorlds) EXPECT_EQ(w.levels.size(), 20u);
    // An arc takes its heights from offsetsY by wall position, so the list may be longer than an
    // arc but not shorter.
    EXPECT_GE(s.offsetsY.size(), static_cast<std::size_t>(s.wallsInParabola));
}

TEST(LevelsAsset, SavedTextLoadsBackEqual) {
    const game::LevelsStorage s = game::LoadLevelsStorage(std::string(SMASHWAY_ASSETS_DIR) + "/levels.json");
    const std::string text = game::FormatLevelsJson(game::LevelsStorageToJson(s));
    const game::LevelsStorage back = game::LevelsStorageFromJson(engine::json::parse(text), "x.json");
    // Comparing the JSON forms covers all the fields that are written, without an equality
    // operator on the storage.
    EXPECT_EQ(game::LevelsStorageToJson(back), game::LevelsStorageToJson(s));
}

TEST(LevelsAsset, BrokenFilesNameTheFieldAndProblem) {
    const engine::json good = engine::ReadJsonFile(std::string(SMASHWAY_ASSETS_DIR) + "/levels.json");
    struct Case {
        const char* pointer;
        engine::json value;
        const char* message;
    };
    // The first text is a path into the JSON and the last is a part of the expected message. A
    // broken rule can be reported at another field than the changed one: 9 walls in an arc is
    // reported at offsetsY, which then has too few heights.
    const Case cases[] = {
        {"/placement/coinOffset", "wide", "levels.json: placement.coinOffset: expected a number"},
        {"/placement/wallsInParabola", 9, "levels.json: placement.offsetsY: needs one height per wall"},
        {"/listOfWorlds/1/roadPrefabs", engine::json::array({"A"}),
         "listOfWorlds[1].roadPrefabs: the mining rhythm needs 3"},
        {"/listOfWorlds/0/levels/2/points/1", engine::json::array({1, 2}),
         "listOfWorlds[0].levels[2].points[1]: expected [x, y, z]"},
        {"/listOfWorlds/2/traps/0/triggeredClipType", "Boom",
         "listOfWorlds[2].traps[0].triggeredClipType: expected a sound name"},
        {"/listOfWorlds/0/walls/0/distanceToDieOrDestroy", 3.0, "must be at most 0.1"},
        {"/listOfWorlds/0/levels/0/maxObstacles", -1, "listOfWorlds[0].levels[0].maxObstacles: out of range"},
        {"/bonusWallPrefabs", engine::json::array(), "bonusWallPrefabs: must not be empty"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one damaged field from hiding the next.
        engine::json broken = good;
        broken[engine::json::json_pointer(c.pointer)] = c.value;
        try {
            game::LevelsStorageFromJson(broken, "levels.json");
            // Reached when nothing was thrown. An exception of another type passes the catch below
            // and fails the test by itself.
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    engine::json missing = good;
    missing["listOfWorlds"][0].erase("levels");
    EXPECT_THROW(game::LevelsStorageFromJson(missing, "levels.json"), engine::AssetError);
    EXPECT_THROW(game::LevelsStorageFromJson(engine::json::array(), "levels.json"), engine::AssetError);
}

}  // namespace
