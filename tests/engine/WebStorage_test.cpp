#include "engine/WebStorage.h"

#include <gtest/gtest.h>

// The JavaScript side runs only in the web tree (under node); natively these calls are empty.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <unistd.h>

#include <filesystem>

#include "engine/AtomicFile.h"

namespace {

// The fixture's bodies are JavaScript, which clang-format would break.
// clang-format off
// Node has no IndexedDB: a stand-in mount with a syncfs that answers at once, with an error
// when Module.fakeSyncError is set.
class WebStorageUnderNode : public ::testing::Test {
protected:
    void SetUp() override {
        EM_ASM({
            Module.realGetMounts = FS.getMounts;
            Module.fakeSyncs = 0;
            Module.fakeSyncError = null;
            var fake = {type : {syncfs : function(mount, populate, cb) {
                Module.fakeSyncs++;
                cb(populate ? "populate asked" : Module.fakeSyncError);
            }}};
            FS.getMounts = function() { return [fake]; };
        });
    }
    void TearDown() override {
        EM_ASM({ FS.getMounts = Module.realGetMounts; });
    }
    static int FakeSyncs() { return EM_ASM_INT({ return Module.fakeSyncs; }); }
};
// clang-format on

TEST_F(WebStorageUnderNode, PageHideSyncsAtOnceAndCountsEveryFinishedPass) {
    const int before = engine::web::CompletedSyncs();
    engine::web::SyncNow();
    EXPECT_EQ(FakeSyncs(), 1);
    EXPECT_EQ(engine::web::CompletedSyncs(), before + 1);
    EXPECT_TRUE(engine::web::LastSyncOk());
    EXPECT_FALSE(engine::web::Syncing());

    EM_ASM({ Module.fakeSyncError = "QuotaExceededError"; });
    engine::web::SyncNow();
    EXPECT_EQ(engine::web::CompletedSyncs(), before + 2);
    EXPECT_FALSE(engine::web::LastSyncOk());

    EM_ASM({ Module.fakeSyncError = null; });
    engine::web::SyncNow();
    EXPECT_TRUE(engine::web::LastSyncOk());
    EXPECT_EQ(FakeSyncs(), 3);
}

// IDBFS tells changed files by millisecond stamps: a rewrite in the same millisecond as the
// copied one must still look changed.
TEST_F(WebStorageUnderNode, ARewriteWithinTheSameMillisecondGetsANewerStamp) {
    const auto dir = std::filesystem::temp_directory_path() / ("smashway-web-" + std::to_string(::getpid()));
    const std::string file = (dir / "prefs.json").string();
    ASSERT_TRUE(engine::WriteFileAtomically(file, "{}"));
    const auto stamp = [&] {
        return EM_ASM_DOUBLE({ return FS.stat(UTF8ToString($0)).mtime.getTime(); }, file.c_str());
    };
    const double first = stamp();
    engine::web::NoteSaved(file);  // the same stamp noted again, as a same-millisecond rewrite has
    EXPECT_GE(stamp(), first + 1);
    std::filesystem::remove_all(dir);
}

TEST(WebStorage, NothingMountedOnIdbfsMeansNoPasses) {
    // The node form's folders are real files (NODERAWFS): saves start nothing.
    const int before = engine::web::CompletedSyncs();
    engine::web::SyncNow();
    engine::web::RequestSync();
    EXPECT_EQ(engine::web::CompletedSyncs(), before);
    EXPECT_FALSE(engine::web::Syncing());
}

}  // namespace
#endif
