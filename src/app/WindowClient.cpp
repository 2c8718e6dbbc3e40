#include "app/WindowClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/CardStudio.h"
#include "app/Composers.h"
#include "app/SaveNotice.h"
#include "app/Termination.h"
#include "app/bot/Autoplay.h"
#include "app/content/SoundTable.h"
#include "app/ui/UiBuilder.h"
#include "engine/StoreError.h"
#include "engine/WebStorage.h"
#include "engine/ui/Canvas.h"
#include "game/profile/PlayerStorage.h"
#include "render/AudioOut.h"
#include "render/Gl.h"
#include "render/InputBridge.h"
#include "render/ProceduralTextures.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "sdk/IAnalyticsSink.h"

namespace app {

namespace {
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr double kMaxStep = 1.0 / 30.0;
constexpr double kMaxCatchUp = 0.25;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}
}  // namespace

WindowClient::WindowClient(const Options& opts)
    : opts_(opts), audio_(std::make_unique<render::AudioOut>()), timing_(std::getenv("SMASHWAY_TIMING") != nullptr) {}

void WindowClient::StartReadying() {
    // The music is made ahead (a track starts on the menu, and a long clip made only when
    // wanted is joined late): beside the start-up on the desktop, a step a frame in the page.
    // The effects, short, are made when first played, and only if they are.
    for (const auto& row : content::SoundTable())
        if (row.soundType == game::SoundType::MainMelody) audio_->MakeAhead(row.audioClip);
    // Painting the procedural art starts here (on workers, but in the page).
    renderer_ = std::make_unique<render::Renderer>(SMASHWAY_FONT_PATH);
#if defined(__EMSCRIPTEN__)
    // The page has no threads: the scene is composed on the main thread, in a frame of its own.
#else
    // The scene is composed on a worker while this thread readies the renderer; it is handed
    // over whole before the game's first frame, and from then on only this thread touches it.
    composing_ = std::async(std::launch::async, [o = opts_] {
        auto c = MakeContext(o, false);
        ComposeGame(*c);
        return c;
    });
#endif
}

WindowClient::~WindowClient() {
    if (timing_ && frames_ > 0) {
        const double s = Seconds(started_, Clock::now());
        std::fprintf(stderr, "smashway: %ld frames in %.1f s, %.1f per second\n", frames_, s,
                     static_cast<double>(frames_) / s);
    }
    // A window that never opened still owns the composed game; it ends as a quit does.
    if (composing_.valid()) {
        try {
            composing_.get()->scene.ApplicationQuit();
        } catch (const engine::StoreError&) {
            // No game was made: nothing to end.
        }
    }
    bot_.reset();
    input_.reset();
    cards_.reset();
    ctx_.reset();
}

void WindowClient::Mark(const char* what) const {
    if (timing_) std::fprintf(stderr, "smashway: %-14s %7.1f ms\n", what, Seconds(started_, Clock::now()) * 1000.0);
}

void WindowClient::ClearFrame() {
    const glm::ivec2 fb = window_->framebufferSize();
    if (fb.x <= 0 || fb.y <= 0) return;
    // The sky of the first world: what most of the menu's first frame is.
    const glm::vec3 sky = render::LookOfWorld(0).sky;
    glViewport(0, 0, fb.x, fb.y);
    glClearColor(sky.r, sky.g, sky.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    window_->SwapBuffers();
}

bool WindowClient::Open(std::string& error) {
    window_ = std::make_unique<render::Window>();
    if (!window_->Open(kWindowWidth, kWindowHeight, "Smashway", true, error)) return false;
    Mark("window");
    // The window shows at once, with nothing of the game's beside it to slow it; the
    // content, the shaders and the first menu frame follow.
    ClearFrame();
    Mark("first frame");
    StartReadying();
    InstallTerminationHandler();
    return true;
}

bool WindowClient::TakeGame() {
    try {
#if defined(__EMSCRIPTEN__)
        ctx_ = MakeContext(opts_, false);
        ComposeGame(*ctx_);
#else
        ctx_ = composing_.get();
#endif
    } catch (const engine::StoreError& e) {
        ShowFailure(e.what());
        return false;
    }
    Mark("scene");
    return true;
}

bool WindowClient::ReadyingFrame() {
    window_->PollEvents();
    bool close = false;
    for (const auto& e : window_->events()) close = close || e.kind == render::WindowEvent::Kind::Close;
    if (close || window_->shouldClose() || TerminationRequested()) {
        // Closed before the game was ready: the game still starts and ends as a quit does.
        quit_ = true;
        if (TakeGame()) ctx_->scene.ApplicationQuit();
        return false;
    }
    if (!rendererReady_) {
        renderer_->Init();
        rendererReady_ = true;
        Mark("renderer");
        ClearFrame();
        return true;
    }
#if !defined(__EMSCRIPTEN__)
    if (composing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ClearFrame();
        return true;
    }
#endif
    if (!TakeGame()) return true;
    ComposeSaveNotice(*ctx_);
    cards_ = std::make_unique<CardStudio>(ctx_->skinStorage.get());
    renderer_->SetCardModelSource([c = cards_.get()](int h, int k, const auto& draw) { c->Build(h, k, draw); });
    audio_->Open();
    input_ = std::make_unique<render::InputBridge>(ctx_->scene, ctx_->input, ctx_->canvas);
    // Full screen as the player left it; each switch is kept for the next start.
    window_->SetFullscreen(ctx_->playerStorage->Fullscreen());
    window_->onFullscreenToggled = [p = ctx_->playerStorage.get()](bool on) { p->SetFullscreen(on); };
    window_->onPageHidden = [this](bool hidden) { SetHidden(hidden); };
    // Presses made while the game readied itself are for no screen yet.
    window_->events().clear();
    if (opts_.autoplay) {
        bot_ = std::make_unique<bot::Autoplay>(*ctx_, bot::Autoplay::Settings{opts_.seed, opts_.missRate, true});
        bot_->driver().onRecord = [this](const bot::RunRecord& r) {
            records_.push_back(r.Json());
            std::cout << records_.back() << std::endl;
            if (static_cast<int>(records_.size()) >= opts_.levels) bot_->Stop();
        };
    }
    ready_ = true;
    last_ = Clock::now();
    return Frame();
}

void WindowClient::WaitForNextFrame() {
#if !defined(__EMSCRIPTEN__)
    // The window may move to a display with another refresh rate.
    constexpr double kRefreshAskEvery = 1.0;
    const auto now = Clock::now();
    if (Seconds(refreshAsked_, now) >= kRefreshAskEvery) {
        const bool first = refreshAsked_ == Clock::time_point{};
        refreshAsked_ = now;
        const double hz = window_->refreshRate();
        const FramePacer fresh(hz);
        if (first || fresh.interval() != pacer_.interval()) {
            pacer_ = fresh;
            if (timing_)
                std::fprintf(stderr, "smashway: frame cap %.1f per second (display %.0f Hz%s)\n",
                             1.0 / std::chrono::duration<double>(pacer_.interval()).count(), hz,
                             hz > 0 ? "" : ", unknown");
        }
    }
    std::this_thread::sleep_until(pacer_.Next(now));
#endif
}

bool WindowClient::paused() const { return input_ && input_->paused(); }

void WindowClient::ShowFailure(const std::string& why) {
    failure_ = why;
    std::cerr << "smashway: " << why << "\n";
    InstallTerminationHandler();
    failureScene_ = std::make_unique<engine::Scene>();
    auto* canvas = ui::Canvas(*failureScene_, "FailureCanvas");
    auto* panel = ui::Panel(canvas, "FailurePanel", ui::Layout::Fill(), ui::colors::Panel);
    ui::Label(panel, "FailureTitle", ui::Layout::Center({0, 360}, {960, 120}), "Smashway cannot start",
              {.fontSize = 64.f});
    ui::Label(panel, "FailureText", ui::Layout::Center({0, 0}, {960, 520}), why, {.fontSize = 40.f, .bold = false});
    ui::Label(panel, "FailureHint", ui::Layout::Center({0, -400}, {960, 100}), "Close the window to quit",
              {.fontSize = 40.f, .color = ui::colors::Grey});
}

bool WindowClient::FailureFrame() {
    window_->PollEvents();
    for (const auto& e : window_->events())
        if (e.kind == render::WindowEvent::Kind::Close) quit_ = true;
    window_->events().clear();
    if (quit_ || window_->shouldClose() || TerminationRequested()) {
        quit_ = true;
        return false;
    }
    const glm::ivec2 fb = window_->framebufferSize();
    render::SyncViewport(*failureScene_, fb.x, fb.y);
    failureScene_->Step(1.f / 60.f);
    if (fb.x > 0 && fb.y > 0) {
        renderer_->Render(*failureScene_, fb.x, fb.y);
        window_->SwapBuffers();
    }
    ++frames_;
    return true;
}

void WindowClient::SetHidden(bool hidden) {
    if (hidden == hidden_ || !input_ || failureScene_) return;
    hidden_ = hidden;
    // The input bridge turns these into the application pause the game saves on.
    input_->Handle({hidden ? render::WindowEvent::Kind::Iconify : render::WindowEvent::Kind::Restore});
    if (hidden) {
        if (ctx_->analytics) ctx_->analytics->SendEventsBuffer();
        engine::web::SyncNow();
    } else {
        last_ = Clock::now();  // the hidden time is no game time
    }
}

bool WindowClient::Frame() {
    if (quit_) return false;
    if (failureScene_) return FailureFrame();
    if (!ready_) return ReadyingFrame();
    if (input_->quitRequested() || TerminationRequested()) {
        // A closed window or a termination signal ends the game as an application quit does
        // (the close already told the game through the input bridge).
        if (!input_->quitRequested()) ctx_->scene.ApplicationQuit();
        quit_ = true;
        return false;
    }
    window_->PollEvents();
    while (!window_->events().empty()) {
        input_->Handle(window_->events().front());
        window_->events().pop_front();
    }
    // While the page covers the game (a phone held sideways) a run waits as on a lost focus.
    if (const bool covered = window_->PageCovered(); covered != covered_) {
        covered_ = covered;
        input_->Handle({covered ? render::WindowEvent::Kind::FocusLost : render::WindowEvent::Kind::FocusGained});
    }
    if (input_->quitRequested()) {
        quit_ = true;
        return false;
    }
    const glm::ivec2 fb = window_->framebufferSize();
    const auto now = Clock::now();
    // The game keeps the wall clock's pace when drawing is slow: a long frame is played as
    // several steps of at most kMaxStep (the bot and the physics stay fine-grained), up to
    // kMaxCatchUp after a stall.
    const double elapsed = std::min(Seconds(last_, now), kMaxCatchUp) * opts_.speed;
    last_ = now;
    render::SyncViewport(ctx_->scene, fb.x, fb.y);
    engine::ApplySafeArea(ctx_->scene, window_->safeAreaInsets());
    ctx_->playerStorage->systemPrefersReducedMotion = window_->PrefersReducedMotion();
    const int steps = std::max(1, static_cast<int>(std::ceil(elapsed / kMaxStep)));
    for (int i = 0; i < steps; ++i) ctx_->scene.Step(static_cast<float>(elapsed / steps));
    audio_->Sync(ctx_->scene);
    renderer_->SetReduceFlashing(ctx_->playerStorage->ReduceFlashing());
    renderer_->SetTextScale(ctx_->playerStorage->LargerText() ? game::PlayerStorage::kLargerTextScale : 1.f);
    if (fb.x > 0 && fb.y > 0) {
        renderer_->Render(ctx_->scene, fb.x, fb.y);
        window_->SwapBuffers();
    }
    if (frames_ == 0) Mark("game frame");
    ++frames_;
    return true;
}

}  // namespace app
