#include "engine/FilePrefsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <vector>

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
    const std::string deep = "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& bad :
         {std::string("{not json"), std::string("[1,2]"), std::string("{\"k\": 3}"), deep, std::string()}) {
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
        EXPECT_NE(err.find("unreadable"), std::string::npos) << bad.substr(0, 20);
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

TEST_F(FilePrefsStoreTest, SetAsidesInTheSameSecondKeepEachOther) {
    fs::create_directories(dir);
    const std::int64_t stamp = 1766000000;
    std::vector<fs::path> names;
    for (int i = 0; i < 3; ++i) {
        names.push_back(engine::FilePrefsStore::FreeAsidePath(file, stamp));
        std::ofstream(names.back()) << "torn " << i;
    }
    EXPECT_EQ(names[0].filename(), "prefs.json.unreadable-1766000000");
    EXPECT_EQ(names[1].filename(), "prefs.json.unreadable-1766000000-2");
    EXPECT_EQ(names[2].filename(), "prefs.json.unreadable-1766000000-3");
    std::ofstream(dir / "other.json.unreadable-1") << "not ours";
    EXPECT_EQ(engine::FilePrefsStore::AsideFiles(file), names);
}

TEST_F(FilePrefsStoreTest, ParsesTheStoreTextAndSaysWhatIsWrong) {
    EXPECT_EQ(engine::FilePrefsStore::ParseStoreText(R"({"b":"2","a":"1"})"),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    const std::pair<std::string, std::string> bad[] = {
        {"", "not JSON"},
        {R"({"a":1})", "value of \"a\" is not a string"},
        {"[]", "not a JSON object"},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
    };
    for (const auto& [text, why] : bad) {
        try {
            engine::FilePrefsStore::ParseStoreText(text);
            ADD_FAILURE() << "read " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(why)) << e.what();
        }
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
