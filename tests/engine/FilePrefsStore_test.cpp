#include "engine/FilePrefsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class FilePrefsStoreTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("smashway-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.json";
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FilePrefsStoreTest, MissingFileIsAnEmptyStoreAndWritesPersist) {
    {
        engine::FilePrefsStore s(file);
        EXPECT_FALSE(s.HasKey("k"));
        EXPECT_EQ(s.GetString("k", "dflt"), "dflt");
        s.SetString("k", "v\"with quotes\"");
        s.SetString("other", "x");
        s.DeleteKey("other");
    }
    engine::FilePrefsStore again(file);
    EXPECT_EQ(again.GetString("k"), "v\"with quotes\"");
    EXPECT_FALSE(again.HasKey("other"));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(FilePrefsStoreTest, UnreadableFileIsKeptAsideNotOverwritten) {
    fs::create_directories(dir);
    for (const char* bad : {"{not json", "[1,2]", "{\"k\": 3}"}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(file) << bad;
#if !defined(__EMSCRIPTEN__)
        testing::internal::CaptureStderr();
#endif
        engine::FilePrefsStore s(file);
#if !defined(__EMSCRIPTEN__)
        // Under node GoogleTest cannot redirect the stderr descriptor, so only the message
        // check is left out there.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("unreadable"), std::string::npos) << bad;
#endif
        EXPECT_FALSE(s.HasKey("k"));
        ASSERT_FALSE(s.setAside().empty());
        std::ifstream kept(s.setAside());
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, bad);
        s.SetString("k", "new");
        EXPECT_TRUE(fs::exists(s.setAside()));
    }
}

TEST_F(FilePrefsStoreTest, MemoryStoreBehavesLikeTheFileStore) {
    engine::MemoryPrefsStore m;
    m.SetString("a", "1");
    EXPECT_TRUE(m.HasKey("a"));
    m.DeleteAll();
    EXPECT_EQ(m.GetString("a", "none"), "none");
}

}  // namespace
