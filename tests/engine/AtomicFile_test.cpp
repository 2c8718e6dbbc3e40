/*
 * Exercises engine::WriteFileAtomically on real files: a replace that works, one that cannot, and
 * a write cut short before its rename, as FilePrefsStore finds it on opening. AtomicLeftovers
 * tells whether temp files remain beside the target.
 */
#include "engine/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/FilePrefsStore.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("smashway-atomic-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only clears the folder and does not create it, so the first and last tests also need the
    // writer to make missing parent folders.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTempBehind) {
    const fs::path file = dir / "nested" / "a.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "a much longer first text\n"));
    // The second text is shorter than the first, so writing over the old bytes in place would
    // leave a tail for the comparison to catch.
    ASSERT_TRUE(engine::WriteFileAtomically(file, "short"));
    EXPECT_EQ(Read(file), "short");
    EXPECT_TRUE(engine::AtomicLeftovers(file).empty());
}

TEST_F(AtomicFileTest, AFailedReplaceKeepsWhatWasThere) {
    // The rename cannot put a file over a folder.
    const fs::path target = dir / "taken";
    fs::create_directories(target);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // replace is tried.
    std::ofstream(target / "inside") << "kept";
    EXPECT_FALSE(engine::WriteFileAtomically(target, "new"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Read(target / "inside"), "kept");
    EXPECT_TRUE(engine::AtomicLeftovers(target).empty());
}

TEST_F(AtomicFileTest, TheStoreIgnoresAndRemovesATempFileCutShort) {
    const fs::path file = dir / "prefs.json";
    {
        engine::FilePrefsStore s(file);
        s.SetString("_playerSave", "old profile");
    }
    // A write caught between its temp file and its rename.
    std::ofstream(file.string() + ".tmp-999999-1") << R"({"_playerSave":"new pro)";
    // The value must come from prefs.json, although the temp file holds a newer, unfinished one.
    engine::FilePrefsStore again(file);
    EXPECT_EQ(again.GetString("_playerSave"), "old profile");
    EXPECT_TRUE(again.setAside().empty());
    EXPECT_TRUE(engine::AtomicLeftovers(file).empty());
}

}  // namespace
