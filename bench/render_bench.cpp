// Desktop renderer: frame time at 1080 x 1920 for a run of the real game, the simulation's
// share of a frame, the resident memory while it runs, and what one frame asks of GL (draws,
// calls, uniform lookups, allocations). Needs a display (xvfb-run); the submission benchmark
// is meant to run with GALLIUM_NOOP=1, where the driver drops the work it is handed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocCount.h"
#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/JumpBot.h"
#include "app/bot/RunDriver.h"
#include "render/Gl.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

constexpr int kW = 1080, kH = 1920;
constexpr float kDt = 1.f / 60.f;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, key);
    }
    return 0;
}

struct RunFixture {
    render::Window window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::Offscreen> target;
    std::unique_ptr<app::GameContext> ctx;
    std::unique_ptr<app::bot::RunDriver> driver;
    std::unique_ptr<app::bot::JumpBot> bot;
    std::string error;

    bool Open() {
        if (!window.Open(64, 64, "bench", false, error)) return false;
        renderer = std::make_unique<render::Renderer>(SMASHWAY_FONT_PATH);
        renderer->Init();
        target = std::make_unique<render::Offscreen>(kW, kH);
        app::Options o;
        const auto dir = std::filesystem::temp_directory_path() / "smashway-render-bench";
        std::filesystem::remove_all(dir);
        o.profileDir = dir.string();
        ctx = app::MakeContext(o, true);
        app::ComposeGame(*ctx);
        driver = std::make_unique<app::bot::RunDriver>(*ctx);
        bot = std::make_unique<app::bot::JumpBot>(*ctx->dependencyContainer, *ctx->currentLevel, *ctx->playerStorage, 1,
                                                  0.f);
        driver->onRunStart = [b = bot.get()] { b->Reset(); };
        ctx->scene.AddHook(engine::Scene::Phase::Input, [d = driver.get(), b = bot.get()] {
            d->Tick();
            if (d->inRun()) b->Tick();
        });
        render::SyncViewport(ctx->scene, kW, kH);
        for (int i = 0; i < 60 * 60 && !driver->inRun(); ++i) ctx->scene.Step(kDt);
        for (int i = 0; i < 60; ++i) ctx->scene.Step(kDt);
        target->Bind();
        return driver->inRun();
    }
    ~RunFixture() {
        target.reset();
        renderer.reset();
    }
};

RunFixture* Fixture() {
    static std::unique_ptr<RunFixture> f = [] {
        auto p = std::make_unique<RunFixture>();
        if (!p->Open() && p->error.empty()) p->error = "the run did not start";
        return p;
    }();
    return f.get();
}

// One whole frame: simulation step, then drawing (finished with glFinish so the software
// renderer's work is counted, not just queued).
void BM_RenderRunFrame1080x1920(benchmark::State& state) {
    RunFixture* f = Fixture();
    if (!f->error.empty()) {
        state.SkipWithError(f->error.c_str());
        return;
    }
    double sim = 0, draw = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f->ctx->scene.Step(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        f->renderer->Render(f->ctx->scene, kW, kH);
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        sim += std::chrono::duration<double>(t1 - t0).count();
        draw += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sim_ms"] = sim / n * 1000.0;
    state.counters["draw_ms"] = draw / n * 1000.0;
    state.counters["sim_share_pct"] = sim / (sim + draw) * 100.0;
    state.counters["rss_mb"] = ResidentMb();
    state.counters["triangles"] = f->renderer->stats().triangles;
    state.counters["draws"] = f->renderer->stats().draws;
}
BENCHMARK(BM_RenderRunFrame1080x1920)->Unit(benchmark::kMillisecond)->Iterations(120);

// The renderer's own work for one run frame: walking the scene, building and sending the
// draws. Only Render is timed (the simulation step between frames is not), as CPU time of
// the drawing thread, so that a busy machine's preemption does not count; with
// GALLIUM_NOOP=1 the driver drops what it is sent, so the time is the game's submission.
// The counters are per frame, from the renderer's own call sites.
void BM_RenderSubmission1080x1920(benchmark::State& state) {
    RunFixture* f = Fixture();
    if (!f->error.empty()) {
        state.SkipWithError(f->error.c_str());
        return;
    }
    f->renderer->Render(f->ctx->scene, kW, kH);  // caches warm, as in a running game
    double draws = 0, calls = 0, lookups = 0, arrays = 0, news = 0;
    for (auto _ : state) {
        f->ctx->scene.Step(kDt);
        const auto before = benchalloc::ThreadCount();
        const double t0 = ThreadSeconds();
        f->renderer->Render(f->ctx->scene, kW, kH);
        const double t1 = ThreadSeconds();
        news += static_cast<double>(benchalloc::ThreadCount() - before);
        state.SetIterationTime(t1 - t0);
        const render::FrameStats& s = f->renderer->stats();
        draws += s.draws;
        calls += s.glCalls;
        lookups += s.uniformLookups;
        arrays += s.vertexArrayBinds;
    }
    glFinish();
    const double n = static_cast<double>(state.iterations());
    state.counters["draws"] = draws / n;
    state.counters["gl_calls"] = calls / n;
    state.counters["uniform_lookups"] = lookups / n;
    state.counters["vertex_array_binds"] = arrays / n;
    state.counters["allocations"] = news / n;
    state.counters["meshes"] = f->renderer->stats().meshes;
    state.counters["culled"] = f->renderer->stats().culled;
}
BENCHMARK(BM_RenderSubmission1080x1920)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

}  // namespace
