// The band that tells the player saves fail: up from the first failed save, with its reason,
// down once a save goes through again.
#include "app/SaveNotice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameContext.h"
#include "engine/FilePrefsStore.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {

TEST(SaveNotice, ShowsWhySavesFailUntilOneSucceeds) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("smashway-notice-" + std::to_string(::getpid()));
    const fs::path aside = dir.string() + "-aside";
    fs::remove_all(dir);
    fs::remove_all(aside);
    app::GameContext ctx;
    // The context takes ownership; the raw pointer stays usable for as long as ctx.prefs holds
    // this store.
    auto* store = new engine::FilePrefsStore(dir / "prefs.json");
    ctx.prefs.reset(store);
    app::SaveNotice* notice = app::ComposeSaveNotice(ctx);
    store->SetString("_playerSave", "{}");
    ctx.scene.Step(1.f / 60.f);
    EXPECT_FALSE(notice->band->activeSelf());

    fs::rename(dir, aside);
    // A plain file now has the folder's name, so prefs.json cannot be written below it, not even
    // by root, whom permission bits would not stop. The unnamed stream closes at the end of the
    // statement, before the next save.
    std::ofstream(dir) << "a file where the folder was";
    testing::internal::CaptureStderr();
    store->SetString("_playerSave", "{\"level\":2}");
    ctx.scene.Step(1.f / 60.f);
    ASSERT_TRUE(notice->band->activeSelf());
    EXPECT_EQ(notice->text->text, app::SaveNotice::TextFor(store->lastWriteError()));
    EXPECT_NE(notice->text->text.find((dir / "prefs.json").string()), std::string::npos) << notice->text->text;

    // The file has to go first: a folder cannot be renamed onto an existing plain file.
    fs::remove(dir);
    fs::rename(aside, dir);
    store->SetString("_playerSave", "{\"level\":3}");
    testing::internal::GetCapturedStderr();
    ctx.scene.Step(1.f / 60.f);
    EXPECT_FALSE(notice->band->activeSelf());
    fs::remove_all(dir);
}

}  // namespace
