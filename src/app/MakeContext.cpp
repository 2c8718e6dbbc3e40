#include "engine/FilePrefsStore.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/FolderLock.h"
#endif
#include "app/Modes.h"

namespace app {

std::shared_ptr<void> LockDataFolder(const std::filesystem::path& dataDir) {
#if defined(__EMSCRIPTEN__)
    // The page refuses a second tab itself, and the store under node is a test's own.
    (void)dataDir;
    return nullptr;
#else
    return std::make_shared<engine::FolderLock>(dataDir);
#endif
}

std::unique_ptr<GameContext> MakeContext(const Options& opts, bool headless) {
    auto ctx = std::make_unique<GameContext>();
    ctx->headless = headless;
    ctx->seed = opts.seed;
    ctx->gameSpeedChoice = opts.gameSpeed;
    ctx->assetsDir =
        opts.assetsDir.empty() ? std::filesystem::path(SMASHWAY_ASSETS_DIR) : std::filesystem::path(opts.assetsDir);
    ctx->dataDir = opts.profileDir ? std::filesystem::path(*opts.profileDir) : engine::FilePrefsStore::DefaultFolder();
    ctx->folderLock = LockDataFolder(ctx->dataDir);
    ctx->prefs = std::make_unique<engine::FilePrefsStore>(ctx->dataDir / "prefs.json");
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
