/*
 * Runs the level tool in process with argument lists and checks its exit code and its two output
 * streams. Bad arguments give 2 and the usage text, a broken catalogue gives 1, and success gives
 * 0. The cases that read or write files work on a copy of the catalogue in a temporary directory,
 * because design changes levels.json in place.
 */
#include "LevelsTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/levels/LevelsAsset.h"

namespace {

// Both output pointers may be null; a given string is overwritten on return, so one string can
// serve several calls in a row.
int RunTool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    const int rc = tools::RunLevelsTool(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return rc;
}

TEST(LevelsTool, BadArgumentsPrintUsageAndFail) {
    // Worlds run from 0 to 2 and levels from 1 to 20, so world 3 and level 21 are refused. The
    // other lists lack an argument, name something unknown, or give a seed that is no number.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"fly"},
        {"show", "3", "1"},
        {"show", "0", "21"},
        {"show", "Mining"},
        {"design", "1", "2"},
        {"design", "1", "2", "--seed", "x"},
        {"preview", "1", "2", "--seed", "4"},
        {"list", "--bogus"},
        {"list", "--assets"},
    };
    for (const auto& args : bad) {
        std::string err;
        EXPECT_EQ(RunTool(args, nullptr, &err), 2);
        EXPECT_NE(err.find("usage: smashway-levels"), std::string::npos);
    }
}

class LevelsToolFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("smashway-levels-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::string(SMASHWAY_ASSETS_DIR) + "/levels.json", dir / "levels.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(LevelsToolFiles, DesignWritesPointsThatShowAndPreviewUse) {
    std::string out;
    // The world is given by name here and as 1 below; both mean the second world. Level 4 exists
    // already, so its points are replaced and the world keeps 20 levels.
    ASSERT_EQ(RunTool({"--assets", dir.string(), "design", "Mining", "4", "--seed", "9", "--length", "120"}, &out), 0)
        << out;
    const auto s = game::LoadLevelsStorage(dir / "levels.json");
    EXPECT_EQ(s.listOfWorlds[1].levels.size(), 20u);
    ASSERT_EQ(RunTool({"--assets", dir.string(), "show", "1", "4", "--seed", "3"}, &out), 0);
    EXPECT_NE(out.find("walls ("), std::string::npos);
    const auto png = dir / "l.png";
    ASSERT_EQ(RunTool({"--assets", dir.string(), "preview", "1", "4", "--seed", "3", "-o", png.string()}, &out), 0)
        << out;
    std::ifstream f(png, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG file carries these letters in its second to fourth byte, hence the offset of 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    ASSERT_EQ(RunTool({"--assets", dir.string(), "list"}, &out), 0);
    EXPECT_NE(out.find("world 2: 20 levels"), std::string::npos);
}

TEST_F(LevelsToolFiles, BrokenCatalogueNamesFileAndField) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(dir / "levels.json") << R"({"placement": {"coinOffset": "x"}})";
    std::string err;
    EXPECT_EQ(RunTool({"--assets", dir.string(), "list"}, nullptr, &err), 1);
    EXPECT_NE(err.find("levels.json: placement.coinOffset: expected a number"), std::string::npos) << err;
}

}  // namespace
