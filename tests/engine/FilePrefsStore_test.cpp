/*
 * Tests a string store kept in one JSON file: plain use, broken or unreadable files, failed saves
 * and other programs on the same path. Most tests prepare the disk by hand or through one store,
 * then look at the folder or open another store on the path, since a store that stayed open could
 * answer from memory. A path that cannot be read makes the constructor throw StoreError, while a
 * failed save throws nothing and shows in lastWriteError. Where stderr can be redirected, it is
 * captured around the calls expected to complain.
 */
#include "engine/FilePrefsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/StoreError.h"

namespace fs = std::filesystem;

namespace {

// The process id and test name in the path keep tests running at the same time out of each other's
// folders. SetUp removes the folder without creating it, so a test that places files by hand has
// to create it first.
class FilePrefsStoreTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("smashway-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Has to stay below dir: members are initialised in the order of their declaration, and this
    // one reads dir.
    fs::path file = dir / "prefs.json";
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// The first store leaves its scope before the second opens, so the values read at the end can come
// only from disk. The folder does not exist at the start either, so the store has to create it.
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
    // The brackets balance, so only the depth and the value's type are wrong. A parser that
    // recurses once per level could run out of stack here instead of reporting the file.
    const std::string deep = "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // In order: no JSON, a top level that is no object, a value that is no string, extreme
    // nesting, and an empty file. The last counts as broken although a missing file is a valid
    // empty store.
    for (const std::string& bad :
         {std::string("{not json"), std::string("[1,2]"), std::string("{\"k\": 3}"), deep, std::string()}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the store opens.
        std::ofstream(file) << bad;
#if !defined(__EMSCRIPTEN__)
        testing::internal::CaptureStderr();
#endif
        engine::FilePrefsStore s(file);
#if !defined(__EMSCRIPTEN__)
        // Under node GoogleTest cannot redirect the stderr descriptor, so only the message
        // check is left out there.
        const std::string err = testing::internal::GetCapturedStderr();
        // The failure message shows just the first 20 characters, because the nested case is
        // 200,006 long.
        EXPECT_NE(err.find("unreadable"), std::string::npos) << bad.substr(0, 20);
#endif
        EXPECT_FALSE(s.HasKey("k"));
        ASSERT_FALSE(s.setAside().empty());
        std::ifstream kept(s.setAside());
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, bad);
        // This save writes a new file under the original name and must leave the copy set aside in
        // place.
        s.SetString("k", "new");
        EXPECT_TRUE(fs::exists(s.setAside()));
    }
}

TEST_F(FilePrefsStoreTest, AFileThatCannotBeReadIsAnErrorNotBrokenContent) {
    // A folder where the file should be: open works, read fails (EISDIR), as an I/O error would.
    fs::create_directories(file / "inside");
    try {
        engine::FilePrefsStore s(file);
        FAIL() << "opened a store it cannot read";
    } catch (const engine::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot read the preference store " + file.string()), std::string::npos)
            << e.what();
    }
    // The two checks work together: renaming the folder aside would keep the count at 1 but lose
    // this path, and adding a copy would raise the count to 2.
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "something was set aside";
}

#if !defined(__EMSCRIPTEN__)
TEST_F(FilePrefsStoreTest, AStoreThatIsNoRegularFileIsRefusedAtOnce) {
    // A FIFO would block a plain open until a writer came; /dev/zero would never end.
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // The braces matter: with parentheses the statement would declare a variable called file
    // instead of opening a store on the path.
    EXPECT_THROW(engine::FilePrefsStore{file}, engine::StoreError);
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
    try {
        engine::FilePrefsStore s(file);
        FAIL() << "opened /dev/zero as a store";
    } catch (const engine::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("a device, not a regular file"), std::string::npos) << e.what();
    }
    // is_symlink looks at the link itself, not at the device it points to.
    EXPECT_TRUE(fs::is_symlink(file)) << "nothing was set aside";
}
#endif

// Changes stay in memory when a save fails. Levels "2" and coins "5" both miss the disk, and the
// save made for keys then writes all three.
TEST_F(FilePrefsStoreTest, AFailedSaveIsReportedAndTheNextOneCarriesItsChanges) {
    engine::FilePrefsStore s(file);
    s.SetString("level", "1");
    EXPECT_EQ(s.lastWriteError(), "");
    // The folder turns into a file: every step of a save fails from here on.
    const fs::path aside = dir.string() + "-aside";
    // Moving the folder keeps the file as this store last wrote it, so once it is back the next
    // save finds nothing foreign there.
    fs::rename(dir, aside);
    // A plain file in the folder's place stops root too, which permission bits would not.
    std::ofstream(dir) << "not a folder";
#if !defined(__EMSCRIPTEN__)
    testing::internal::CaptureStderr();
#endif
    s.SetString("level", "2");
    const std::string error = s.lastWriteError();
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    s.SetString("coins", "5");
    EXPECT_FALSE(s.lastWriteError().empty());
    // The plain file has to go first, since a folder cannot be renamed onto one.
    fs::remove(dir);
    fs::rename(aside, dir);
    s.SetString("keys", "1");
#if !defined(__EMSCRIPTEN__)
    const std::string err = testing::internal::GetCapturedStderr();
    // Said once while it lasts, and once when it is over.
    EXPECT_EQ(err.find("could not save"), err.rfind("could not save")) << err;
    EXPECT_NE(err.find("saved again"), std::string::npos) << err;
#endif
    EXPECT_EQ(s.lastWriteError(), "");
    engine::FilePrefsStore again(file);
    EXPECT_EQ(again.GetString("level"), "2");
    EXPECT_EQ(again.GetString("coins"), "5");
    EXPECT_EQ(again.GetString("keys"), "1");
}

// Another game on the folder (its lock file deleted under this one) saved in between: this
// store's next save would throw its progress away, so it is refused and reported instead.
TEST_F(FilePrefsStoreTest, AStoreThatAnotherProgramReplacedIsNotWrittenOver) {
    // Opened before the other store writes, so it still takes its own level "1" for the file's
    // content.
    engine::FilePrefsStore s(file);
    s.SetString("level", "1");
    {
        engine::FilePrefsStore other(file);
        other.SetString("level", "7");
    }
#if !defined(__EMSCRIPTEN__)
    testing::internal::CaptureStderr();
#endif
    s.SetString("level", "2");
#if !defined(__EMSCRIPTEN__)
    // The text is dropped; capturing just keeps the expected complaint out of the test output.
    testing::internal::GetCapturedStderr();
#endif
    EXPECT_NE(s.lastWriteError().find("replaced by another program"), std::string::npos) << s.lastWriteError();
    EXPECT_EQ(engine::FilePrefsStore(file).GetString("level"), "7");
    // The same at the very first save, over a file that appeared after the open.
    fs::remove(file);
    // Opens while no file exists, so the one written on the next line is foreign to it.
    engine::FilePrefsStore fresh(file);
    engine::FilePrefsStore(file).SetString("level", "3");
#if !defined(__EMSCRIPTEN__)
    testing::internal::CaptureStderr();
#endif
    fresh.SetString("level", "1");
#if !defined(__EMSCRIPTEN__)
    testing::internal::GetCapturedStderr();
#endif
    EXPECT_FALSE(fresh.lastWriteError().empty());
    EXPECT_EQ(engine::FilePrefsStore(file).GetString("level"), "3");
}

TEST_F(FilePrefsStoreTest, AWriteGuardsReasonFailsTheSaveUntilItClears) {
    engine::FilePrefsStore s(file);
    s.SetString("level", "1");
    std::string reason = "the data folder is another game's now";
    // An empty string lets a save go ahead and any other text refuses it. The capture is by
    // reference, so clearing reason later changes the answer without a new guard.
    s.SetWriteGuard([&reason] { return reason; });
#if !defined(__EMSCRIPTEN__)
    testing::internal::CaptureStderr();
#endif
    s.SetString("level", "2");
    EXPECT_EQ(s.lastWriteError(), reason);
    EXPECT_EQ(engine::FilePrefsStore(file).GetString("level"), "1");
    reason.clear();
    s.SetString("coins", "5");
#if !defined(__EMSCRIPTEN__)
    testing::internal::GetCapturedStderr();
#endif
    EXPECT_EQ(s.lastWriteError(), "");
    // Level "2" was refused earlier but kept in memory, and the save of coins carried it to disk.
    EXPECT_EQ(engine::FilePrefsStore(file).GetString("level"), "2");
}

TEST_F(FilePrefsStoreTest, AReaderChangesNothingInTheFolder) {
    {
        engine::FilePrefsStore s(file);
        s.SetString("k", "v");
    }
    // Another process's write in flight, as the reader sees it.
    const fs::path live = file.string() + ".tmp-424242-1";
    // Half-written on purpose: a reader that tidied it up would break the other process's save.
    std::ofstream(live) << "{\"k\":\"ne";
    std::stringstream before;
    before << std::ifstream(file).rdbuf();
    engine::FilePrefsStore reader(file, engine::FilePrefsStore::Access::ReadOnly);
    EXPECT_EQ(reader.GetString("k"), "v");
    reader.SetString("k", "changed");
    EXPECT_NE(reader.lastWriteError().find("only for reading"), std::string::npos);
    std::stringstream after;
    after << std::ifstream(file).rdbuf();
    EXPECT_EQ(after.str(), before.str());
    EXPECT_EQ(engine::AtomicLeftovers(file), std::vector<fs::path>{live});
}

// FreeAsidePath picks a name that is free at the time of the call, so each file is created before
// the next name is asked for. With one fixed stamp the first name has no suffix and the next two
// get -2 and -3.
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
    // The comparison includes the order, and the file set aside for other.json must not be listed.
    EXPECT_EQ(engine::FilePrefsStore::AsideFiles(file), names);
}

TEST_F(FilePrefsStoreTest, MemoryStoreBehavesLikeTheFileStore) {
    engine::MemoryPrefsStore m;
    m.SetString("a", "1");
    EXPECT_TRUE(m.HasKey("a"));
    m.DeleteAll();
    EXPECT_EQ(m.GetString("a", "none"), "none");
}

}  // namespace
