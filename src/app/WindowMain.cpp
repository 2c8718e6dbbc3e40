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
}  // namespace app
#else
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <random>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/JumpBot.h"
#include "app/bot/RunDriver.h"
#include "app/content/HeroModels.h"
#include "game/player/HeroPrefabData.h"
#include "game/profile/Hero.h"
#include "game/profile/Skin.h"
#include "game/profile/SkinStorage.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStorage.h"
#include "render/AudioOut.h"
#include "render/InputBridge.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace app {

namespace {
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// A shot whose run never reaches its moment stops here instead of spinning.
constexpr int kMaxShotFrames = 60 * 60 * 10;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void NoDisplay(const std::string& why) {
    std::cerr << "smashway: cannot open the game window: " << why << ".\n"
              << "smashway: to play without a window, run: ./play --headless --autoplay\n";
}

// Screenshots never touch the player's own profile: they start from a fresh one.
std::filesystem::path FreshProfileDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("smashway-shot-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Hero cards are drawn from the hero's own model template, dressed in the skin, built in a
// scene of their own so the game's scene never sees them.
class CardStudio {
public:
    explicit CardStudio(const game::SkinStorage* skins) : skins_(skins) { content::RegisterHeroModels(scene_.prefabs()); }
    ~CardStudio() { scene_.Shutdown(); }

    void Build(int hero, int skin, const std::function<void(engine::GameObject*)>& draw) {
        const game::Hero* h = skins_ ? skins_->GetHeroByType(static_cast<game::HeroType>(hero)) : nullptr;
        if (!h) return;
        engine::GameObject* root = scene_.prefabs().Instantiate(h->HeroPrefab());
        if (!root) return;
        if (const game::Skin* s = h->GetSkin(static_cast<game::SkinType>(skin)))
            if (auto* data = root->GetComponent<game::HeroPrefabData>()) {
                // The overlay slot stays empty: a card shows the skin outside fury.
                auto dress = [](engine::MeshRenderer* r, std::vector<std::shared_ptr<engine::Material>> mats) {
                    if (!r || mats.empty()) return;
                    mats.back() = nullptr;
                    r->materials = std::move(mats);
                };
                dress(data->SkinnedMesh(), s->SkinMaterials());
                dress(data->AdditionalMesh(), s->AdditionalSkinMaterials());
            }
        draw(root);
        scene_.DestroyImmediate(root);
    }

private:
    const game::SkinStorage* skins_;
    engine::Scene scene_;
};

// "--levels N" in a shot opens overall level N (1 is world 0 level 1, 21 world 1 level 1).
void OpenLevel(GameContext& ctx, int overall) {
    if (overall <= 1) return;
    game::Player& p = ctx.playerStorage->ConcretePlayer();
    const int i = (overall - 1) % 60;
    p.worldType = static_cast<game::WorldType>(i / 20);
    p.playerCurrentLevel = i % 20 + 1;
}
}  // namespace

int RunWindow(const Options& opts) {
    const auto t0 = Clock::now();
    if (!render::Window::DisplayAvailable()) {
        NoDisplay("no display is available (DISPLAY and WAYLAND_DISPLAY are not set)");
        return 1;
    }
    // The scene is composed on a worker while this thread opens the window and readies the
    // renderer; it is handed over whole before the first frame, and from then on only this
    // thread touches it.
    auto composing = std::async(std::launch::async, [&opts] {
        auto c = MakeContext(opts, false);
        ComposeGame(*c);
        return c;
    });
    render::Renderer renderer(SMASHWAY_FONT_PATH);
    render::Window window;
    std::string error;
    if (!window.Open(kWindowWidth, kWindowHeight, "Smashway", true, error)) {
        NoDisplay(error);
        composing.get()->scene.ApplicationQuit();
        return 1;
    }
    const bool timing = std::getenv("SMASHWAY_TIMING") != nullptr;
    auto mark = [&](const char* what) {
        if (timing) std::fprintf(stderr, "smashway: %-14s %7.1f ms\n", what, Seconds(t0, Clock::now()) * 1000.0);
    };
    mark("window");
    renderer.Init();
    mark("renderer");
    auto ctx = composing.get();
    mark("scene");
    CardStudio cards(ctx->skinStorage.get());
    renderer.SetCardModelSource([&cards](int h, int k, const auto& draw) { cards.Build(h, k, draw); });
    render::AudioOut audio;
    audio.Open();
    render::InputBridge input(ctx->scene, ctx->input, ctx->canvas);
    InstallTerminationHandler();

    auto last = Clock::now();
    bool first = true;
    while (!input.quitRequested() && !TerminationRequested()) {
        window.PollEvents();
        while (!window.events().empty()) {
            input.Handle(window.events().front());
            window.events().pop_front();
        }
        if (input.quitRequested()) break;
        const glm::ivec2 fb = window.framebufferSize();
        const auto now = Clock::now();
        const float dt = static_cast<float>(std::min(Seconds(last, now), 0.1));
        last = now;
        render::SyncViewport(ctx->scene, fb.x, fb.y);
        ctx->scene.Step(dt);
        if (first) mark("first step");
        audio.Sync(ctx->scene);
        if (fb.x > 0 && fb.y > 0) {
            renderer.Render(ctx->scene, fb.x, fb.y);
            window.SwapBuffers();
        }
        if (first) mark("first frame");
        first = false;
    }
    // A closed window or a termination signal ends the game as an application quit does
    // (the close already told the game through the input bridge).
    if (!input.quitRequested()) ctx->scene.ApplicationQuit();
    return 0;
}

int RunScreenshot(const Options& optsIn) {
    Options opts = optsIn;
    const int kShotWidth = opts.shotWidth;  // --size, 720 x 1280 by default
    const int kShotHeight = opts.shotHeight;
    const bool ownProfile = !opts.profileDir;
    if (ownProfile) opts.profileDir = FreshProfileDir().string();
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
        CardStudio cards(ctx->skinStorage.get());
        renderer.SetCardModelSource([&cards](int h, int k, const auto& draw) { cards.Build(h, k, draw); });
        render::SyncViewport(ctx->scene, kShotWidth, kShotHeight);
        const float dt = 1.f / static_cast<float>(opts.fps);

        ctx->scene.Step(dt);  // start-up: the profile is loaded here
        OpenLevel(*ctx, opts.levels);
        std::unique_ptr<bot::RunDriver> driver;
        std::unique_ptr<bot::JumpBot> jumper;
        {
            driver = std::make_unique<bot::RunDriver>(*ctx);
            // On the menu shot the bot only clears the start-up overlays and never presses play.
            if (opts.scene == "menu") driver->onMenu = [] { return true; };
            jumper = std::make_unique<bot::JumpBot>(*ctx->dependencyContainer, *ctx->currentLevel, *ctx->playerStorage, opts.seed, opts.missRate);
            driver->resultPause = 1e9f;  // stay on the result panel
            driver->onRunStart = [j = jumper.get()] { j->Reset(); };
            ctx->scene.AddHook(engine::Scene::Phase::Input, [d = driver.get(), j = jumper.get()] {
                d->Tick();
                if (d->inRun()) j->Tick();
            });
        }
        // Wait for the moment the shot is about, then render N frames from there.
        int guard = 0;
        bool sawRun = false;
        auto reached = [&] {
            if (opts.scene == "run") return driver->inRun();
            // The result panel is up once the run that was seen has ended.
            if (opts.scene == "result") return sawRun && !driver->inRun();
            auto* menu = driver->Find("MainPanel", "MainPanelContainer");
            auto* consent = driver->Find("ConsentPanel", "ConsentContainer");
            return menu && menu->activeInHierarchy() && !(consent && consent->activeInHierarchy());
        };
        while (!reached() && ++guard < kMaxShotFrames) {
            ctx->scene.Step(dt);
            sawRun = sawRun || (driver && driver->inRun());
        }
        if (!reached()) {
            std::cerr << "smashway: the " << opts.scene << " scene was not reached\n";
            rc = 1;
        }
        target.Bind();
        for (int i = 0; i < opts.frames; ++i) {
            ctx->scene.Step(dt);
            // Drawing every frame keeps caches (hero cards, meshes) as warm as in the window.
            if (i + 3 >= opts.frames) renderer.Render(ctx->scene, kShotWidth, kShotHeight);
        }
        const auto px = renderer.ReadPixels(kShotWidth, kShotHeight);
        render::Offscreen::Unbind();
        if (!render::WritePng(opts.screenshotFile, kShotWidth, kShotHeight, px)) {
            std::cerr << "smashway: cannot write " << opts.screenshotFile << "\n";
            rc = 1;
        } else {
            const auto& s = renderer.stats();
            std::cout << "smashway: wrote " << opts.screenshotFile << " (" << kShotWidth << "x" << kShotHeight << ", " << s.meshes
                      << " draws, " << s.triangles << " triangles, " << s.uiElements << " ui elements, world " << s.world << ")\n";
        }
        ctx->scene.ApplicationQuit();
    }
    if (ownProfile) {
        std::error_code ec;
        std::filesystem::remove_all(*opts.profileDir, ec);
    }
    return rc;
}

}  // namespace app
#endif
