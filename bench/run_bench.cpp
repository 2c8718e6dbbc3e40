// The real scene built by app::ComposeGame with the bot at the controls (app::bot::Autoplay,
// as `smashway --headless --autoplay` runs it): whole levels from one result to the next,
// and single frames in the middle of a run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Composers.h"
#include "app/GameContext.h"
#include "app/Modes.h"
#include "app/bot/Autoplay.h"
#include "game/core/LevelResult.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/profile/PlayerStorage.h"

namespace {

// A composed game on a scratch profile with the bot playing, seed 1.
struct BotGame {
    std::filesystem::path dir;
    std::unique_ptr<app::GameContext> ctx;
    std::unique_ptr<app::bot::Autoplay> bot;

    BotGame(const char* name, bool visitMeta, int level = 1) {
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        app::Options opts;
        opts.profileDir = dir.string();
        opts.seed = 1;
        ctx = app::MakeContext(opts, true);
        app::ComposeGame(*ctx);
        bot = std::make_unique<app::bot::Autoplay>(*ctx, app::bot::Autoplay::Settings{1, 0.f, visitMeta});
        if (level != 1) {
            // The first frame loads the profile; play builds the level it holds then.
            ctx->scene.Step(1.f / 60.f);
            ctx->playerStorage->ConcretePlayer().playerCurrentLevel = level;
        }
    }
    ~BotGame() {
        bot.reset();
        ctx.reset();
        std::filesystem::remove_all(dir);
    }
    app::bot::RunDriver& driver() { return bot->driver(); }
};

// One iteration per finished level, menus and result panels included. Reports simulated
// seconds per CPU second (the budget is at least 5,000).
void RunLevels(benchmark::State& state, bool visitMeta) {
    const int fps = static_cast<int>(state.range(0));
    BotGame game(visitMeta ? "smashway-loop-bench" : "smashway-run-bench", visitMeta);
    engine::Scene& scene = game.ctx->scene;
    const float dt = 1.f / static_cast<float>(fps);
    double simulated = 0;
    int levels = 0, wins = 0;
    for (auto _ : state) {
        const std::size_t before = game.driver().records().size();
        const double from = scene.time().unscaledTime;
        while (game.driver().records().size() == before && scene.time().unscaledTime - from < 600.0) scene.Step(dt);
        simulated += scene.time().unscaledTime - from;
        ++levels;
        const auto& records = game.driver().records();
        if (records.size() > before && records.back().result == game::LevelResult::win) ++wins;
    }
    state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_level"] = levels ? simulated / levels : 0.0;
    state.counters["won_share"] = levels ? static_cast<double>(wins) / levels : 0.0;
}

// The bot's runs and result panels only.
void BM_HeadlessLevel(benchmark::State& state) { RunLevels(state, false); }
BENCHMARK(BM_HeadlessLevel)->Arg(60)->Arg(30)->Unit(benchmark::kMillisecond);

// The whole headless loop: also the shop, boxes and tasks whenever the menu comes up.
void BM_HeadlessLoop(benchmark::State& state) { RunLevels(state, true); }
BENCHMARK(BM_HeadlessLoop)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

// Kept out of line so that callgrind can count this call alone:
//   valgrind --tool=callgrind --toggle-collect='*StepRunFrame*' smashway-bench
//     --benchmark_filter=BM_RunFrame/1
// then the collected instructions over the iterations (bench/frame_instructions does both).
[[gnu::noinline]] void StepRunFrame(engine::Scene& scene, float dt) { scene.Step(dt); }

// Writes a line of every 64 bytes of the buffer, pushing what a frame left out of the caches.
[[gnu::noinline]] void EvictCaches(std::vector<unsigned char>& buffer) {
    static unsigned char v = 0;
    ++v;
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = v;
    benchmark::ClobberMemory();
}

// A game of world 0 at the given level, 2 s into its first run (the hero running, walls and
// coins ahead); null when no run began.
std::unique_ptr<BotGame> IntoARun(benchmark::State& state, const char* name) {
    auto game = std::make_unique<BotGame>(name, false, static_cast<int>(state.range(0)));
    engine::Scene& scene = game->ctx->scene;
    for (int i = 0; i < 36000 && !game->driver().inRun(); ++i) scene.Step(1.f / 60.f);
    for (int i = 0; i < 120; ++i) scene.Step(1.f / 60.f);
    if (!game->driver().inRun()) {
        state.SkipWithError("no run under way");
        return nullptr;
    }
    int walls = 0;
    for (const auto& o : scene.objects())
        if (o->GetComponent<game::ObstaclePrefabData>()) ++walls;
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["walls"] = walls;
    return game;
}

// One 60 fps frame of that run. A fixed count keeps every iteration inside the one run.
void BM_RunFrame(benchmark::State& state) {
    auto game = IntoARun(state, "smashway-frame-bench");
    if (!game) return;
    for (auto _ : state) StepRunFrame(game->ctx->scene, 1.f / 60.f);
    if (!game->driver().inRun() || !game->driver().records().empty()) state.SkipWithError("the run ended");
}
BENCHMARK(BM_RunFrame)->Arg(1)->Arg(20)->Iterations(900)->Unit(benchmark::kMicrosecond);

// The same frames with the caches cold, as in the window, where drawing a frame runs between
// two steps: 64 MB (twice the last-level cache here) are written before each step. Reports
// the median and the 90th percentile of the steps (wall clock) besides the mean.
void BM_RunFrameCold(benchmark::State& state) {
    auto game = IntoARun(state, "smashway-cold-bench");
    if (!game) return;
    std::vector<unsigned char> evict(64u << 20);
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches(evict);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        StepRunFrame(game->ctx->scene, 1.f / 60.f);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!game->driver().inRun() || !game->driver().records().empty()) state.SkipWithError("the run ended");
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p90_us"] = us[us.size() * 9 / 10];
}
BENCHMARK(BM_RunFrameCold)->Arg(1)->Arg(20)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
