#include "engine/FilePrefsStore.h"
#include "app/Modes.h"

namespace app {

std::unique_ptr<GameContext> MakeContext(const Options& opts, bool headless) {
    auto ctx = std::make_unique<GameContext>();
    ctx->headless = headless;
    ctx->seed = opts.seed;
    ctx->assetsDir = opts.assetsDir.empty() ? std::filesystem::path(SMASHWAY_ASSETS_DIR) : std::filesystem::path(opts.assetsDir);
    ctx->dataDir = opts.profileDir ? std::filesystem::path(*opts.profileDir) : engine::FilePrefsStore::DefaultFolder();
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
