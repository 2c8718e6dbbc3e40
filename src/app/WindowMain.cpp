// The desktop client: a window on the wall clock (RunWindow), and screenshots rendered on the
// virtual clock (RunScreenshot) for tests and the README's pictures.
#include <iostream>

#include "app/Modes.h"
#include "app/Termination.h"

#if !defined(SMASHWAY_HAS_WINDOW)
// Built without the window client: both modes say so.
namespace app {
int RunWindow(const Options&) {
    std::cerr << "smashway: this build has no window client; run: ./play --headless --autoplay\n";
    return 1;
}
int RunScreenshot(const Options&) {
    std::cerr << "smashway: this build has no window client, so no screenshots\n";
    return 1;
}
int RenderShot(const Options& opts, const ShotSink&, const std::function<void(GameContext&)>&) {
    return RunScreenshot(opts);
}
}  // namespace app
#else
#include <filesystem>
#include <iostream>
#include <optional>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "app/CardStudio.h"
#include "app/Composers.h"
#include "app/Modes.h"
#include "app/ScratchProfile.h"
#include "app/ShotScenes.h"
#include "app/WindowClient.h"
#include "app/bot/Autoplay.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStorage.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace app {

namespace {
// A shot whose run never reaches its moment stops here instead of spinning.
constexpr int kMaxShotFrames = 60 * 60 * 10;

void NoDisplay(const std::string& why) {
    std::cerr << "smashway: cannot open the game window: " << why << ".\n"
              << "smashway: to play without a window, run: ./play --headless --autoplay\n";
}

// "--levels N" in a shot opens overall level N (1 is world 0 level 1, 21 world 1 level 1).
void OpenLevel(GameContext& ctx, int overall) {
    if (overall <= 1) return;
    game::Player& p = ctx.playerStorage->ConcretePlayer();
    const int i = (overall - 1) % 60;
    p.worldType = static_cast<game::WorldType>(i / 20);
    p.playerCurrentLevel = i % 20 + 1;
}
}  // namespace

#if defined(__EMSCRIPTEN__)
namespace {
// The page's one game; the browser owns the loop, so it lives until the tab goes.
WindowClient* g_page = nullptr;
void PageFrame(void* client) { static_cast<WindowClient*>(client)->Frame(); }
}  // namespace

WindowClient* PageClient() { return g_page; }

int RunWindow(const Options& optsIn) {
    Options opts = optsIn;
    // Content and font come preloaded at fixed paths; the profile lives on the mounted
    // browser store.
    if (opts.assetsDir.empty()) opts.assetsDir = "/assets";
    if (!opts.profileDir) opts.profileDir = "/persistent/smashway";
    auto client = std::make_unique<WindowClient>(opts);
    std::string error;
    if (!client->Open(error)) {
        std::cerr << "smashway: cannot start the game in this page: " << error << "\n";
        return 1;
    }
    g_page = client.release();
    // Returns at once; the browser calls PageFrame on every animation frame from now on.
    emscripten_set_main_loop_arg(&PageFrame, g_page, 0, false);
    return 0;
}
#else
int RunWindow(const Options& opts) {
    if (!render::Window::DisplayAvailable()) {
        NoDisplay("no display is available (DISPLAY and WAYLAND_DISPLAY are not set)");
        return 1;
    }
    WindowClient client(opts);
    std::string error;
    if (!client.Open(error)) {
        NoDisplay(error);
        return 1;
    }
    while (client.Frame()) client.WaitForNextFrame();
    if (!client.failure().empty()) return kStoreFailureExit;
    if (const std::string why = client.context().prefs->lastWriteError(); !why.empty()) {
        std::cerr << "smashway: progress could not be saved: " << why << "\n";
        return kStoreFailureExit;
    }
    return 0;
}
#endif

int RunScreenshot(const Options& opts) {
    return RenderShot(opts, [&opts](render::Renderer& renderer, GameContext&, const std::vector<std::uint8_t>& px) {
        if (!render::WritePng(opts.screenshotFile, opts.shotWidth, opts.shotHeight, px)) {
            std::cerr << "smashway: cannot write " << opts.screenshotFile << "\n";
            return false;
        }
        const auto& s = renderer.stats();
        std::cout << "smashway: wrote " << opts.screenshotFile << " (" << opts.shotWidth << "x" << opts.shotHeight
                  << ", " << s.meshes << " draws, " << s.triangles << " triangles, " << s.uiElements
                  << " ui elements, world " << s.world << ")\n";
        return true;
    });
}

int RenderShot(const Options& optsIn, const ShotSink& sink, const std::function<void(GameContext&)>& prepare) {
    Options opts = optsIn;
    const int kShotWidth = opts.shotWidth;  // --size, 720 x 1280 by default
    const int kShotHeight = opts.shotHeight;
    // Screenshots never touch the player's own profile: they start from a fresh one.
    std::optional<ScratchProfile> scratch;
    if (!UseScratchProfileUnlessGiven(opts, scratch, "smashway-shot-")) return 1;
    render::Window window;
    std::string error;
    if (!window.Open(64, 64, "Smashway", false, error)) {
        NoDisplay(error + " (screenshots need a display; run them under xvfb-run)");
        return 1;
    }
    int rc = 0;
    {
        render::Renderer renderer(SMASHWAY_FONT_PATH);
        renderer.Init();
        render::Offscreen target(kShotWidth, kShotHeight);
        if (!target.complete()) {
            std::cerr << "smashway: no off-screen framebuffer\n";
            return 1;
        }
        auto ctx = MakeContext(opts, true);
        ComposeGame(*ctx);
        if (prepare) prepare(*ctx);
        CardStudio cards(ctx->skinStorage.get());
        renderer.SetCardModelSource([&cards](int h, int k, const auto& draw) { cards.Build(h, k, draw); });
        render::SyncViewport(ctx->scene, kShotWidth, kShotHeight);
        const float dt = 1.f / static_cast<float>(opts.fps);

        ctx->scene.Step(dt);  // start-up: the profile is loaded here
        OpenLevel(*ctx, opts.levels);
        // The bot clears the start-up overlays and plays the run of the scenes that have one;
        // the others it leaves on the menu for the scene's own steps.
        const ShotScene* shot = FindShotScene(opts.scene);
        if (!shot) {
            std::cerr << "smashway: no scene named " << opts.scene << "; the scenes are " << ShotSceneList() << "\n";
            return 1;
        }
        bot::Autoplay autoplay(*ctx, {opts.seed, opts.missRate, false});
        bot::RunDriver* driver = &autoplay.driver();
        if (!shot->play) driver->onMenu = [] { return true; };
        driver->resultPause = 1e9f;  // stay on the result panel
        // Take the scene's steps, then render N frames from there.
        ShotStage stage{*ctx, *driver};
        std::size_t step = 0;
        auto reached = [&] {
            while (step < shot->steps.size() && shot->steps[step](stage)) ++step;
            return step == shot->steps.size();
        };
        int guard = 0;
        while (!reached() && ++guard < kMaxShotFrames) {
            ctx->scene.Step(dt);
            stage.sawRun = stage.sawRun || driver->inRun();
        }
        if (!reached()) {
            std::cerr << "smashway: the " << opts.scene << " scene was not reached\n";
            rc = 1;
        }
        target.Bind();
        for (int i = 0; i < opts.frames; ++i) {
            ctx->scene.Step(dt);
            // Drawing every frame keeps caches (hero cards, meshes) as warm as in the window.
            renderer.SetReduceFlashing(ctx->playerStorage->ReduceFlashing());
            renderer.SetTextScale(ctx->playerStorage->LargerText() ? game::PlayerStorage::kLargerTextScale : 1.f);
            if (i + 3 >= opts.frames) renderer.Render(ctx->scene, kShotWidth, kShotHeight);
        }
        const auto px = renderer.ReadPixels(kShotWidth, kShotHeight);
        if (!sink(renderer, *ctx, px)) rc = 1;
        render::Offscreen::Unbind();
        ctx->scene.ApplicationQuit();
    }
    return rc;
}

}  // namespace app
#endif
