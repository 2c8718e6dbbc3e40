#include "app/Modes.h"
#include "engine/ContentFolder.h"
#include "engine/FilePrefsStore.h"
#include "engine/FolderLock.h"
#include "engine/StoreError.h"

namespace app {

std::filesystem::path DefaultContentFolder() {
#if defined(__EMSCRIPTEN__)
    // No program file to start from: the page packs the content, and node reads it in place.
    return engine::FindContentFolder(SMASHWAY_ASSETS_DIR);
#else
    return engine::FindContentFolder({});
#endif
}

std::shared_ptr<engine::FolderLock> LockDataFolder(const std::filesystem::path& dataDir) {
#if defined(__EMSCRIPTEN__)
    // The page refuses a second tab itself, and the store under node is a test's own.
    (void)dataDir;
    return nullptr;
#else
    return std::make_shared<engine::FolderLock>(dataDir);
#endif
}

std::filesystem::path DataFolder(const Options& opts) {
    if (opts.profileDir) return *opts.profileDir;
    if (auto folder = engine::FilePrefsStore::DefaultFolder()) return *folder;
    throw engine::StoreError(
        "no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute folder (set one, or give --profile DIR)");
}

std::unique_ptr<GameContext> MakeContext(const Options& opts, bool headless) {
    auto ctx = std::make_unique<GameContext>();
    ctx->headless = headless;
    ctx->seed = opts.seed;
    ctx->gameSpeedChoice = opts.gameSpeed;
    ctx->assetsDir = opts.assetsDir.empty() ? DefaultContentFolder() : std::filesystem::path(opts.assetsDir);
    ctx->dataDir = DataFolder(opts);
    const auto lock = LockDataFolder(ctx->dataDir);
    ctx->folderLock = lock;
    auto prefs = std::make_unique<engine::FilePrefsStore>(ctx->dataDir / "prefs.json");
#if !defined(__EMSCRIPTEN__)
    // The lock file can be deleted under a running game; each save first makes sure that the
    // folder is still this game's. The lock outlives the store (declared before it).
    prefs->SetWriteGuard([held = lock.get()] { return held->Check(); });
#endif
    ctx->prefs = std::move(prefs);
    ctx->scene.random().Seed(opts.seed);
    ctx->application.version = SMASHWAY_VERSION;
#if defined(__EMSCRIPTEN__)
    ctx->application.platform = headless ? "headless" : "web";
    if (!headless) ctx->application.SetOpener(&engine::Application::OpenInBrowser);
#else
    ctx->application.platform = headless ? "headless" : "desktop";
    if (!headless) ctx->application.SetOpener(&engine::Application::OpenWithXdg);
#endif
    return ctx;
}

}  // namespace app
