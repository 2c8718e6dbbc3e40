// A whole level simulated headless: the real scene with the bot playing it as the headless
// game does (jumps tapped on the in-game display, the result panel pressed), from one result
// to the next. Reports simulated seconds per real second (the budget is at least 5,000).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/JumpBot.h"
#include "app/bot/RunDriver.h"
#include "app/ui/UiBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelResult.h"

namespace {

void BM_HeadlessLevel(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / "smashway-run-bench";
    std::filesystem::remove_all(dir);
    app::Options opts;
    opts.profileDir = dir.string();
    opts.seed = 1;
    auto ctx = app::MakeContext(opts, true);
    app::ComposeGame(*ctx);
    app::bot::RunDriver driver(*ctx);
    app::bot::JumpBot bot(*ctx->dependencyContainer, *ctx->currentLevel, *ctx->playerStorage, 1, 0.f);
    driver.onRunStart = [&bot] { bot.Reset(); };
    bot.tap = [&ctx] {
        auto* area = app::ui::FindChild(ctx->scene.Find("GamePanel"), "JumpArea");
        if (auto* rt = area ? area->GetComponent<engine::RectTransform>() : nullptr) {
            const glm::vec2 at = rt->worldRect().center();
            ctx->input.PointerDown(at);
            ctx->input.PointerUp(at);
        }
    };
    ctx->scene.AddHook(engine::Scene::Phase::Input, [&] {
        driver.Tick();
        bot.Tick();
    });
    const float dt = 1.f / static_cast<float>(fps);

    double simulated = 0;
    int levels = 0;
    int wins = 0;
    for (auto _ : state) {
        const std::size_t before = driver.records().size();
        const double from = ctx->scene.time().unscaledTime;
        while (driver.records().size() == before && ctx->scene.time().unscaledTime - from < 600.0) ctx->scene.Step(dt);
        simulated += ctx->scene.time().unscaledTime - from;
        ++levels;
        if (driver.records().size() > before && driver.records().back().result == game::LevelResult::win) ++wins;
    }
    state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_level"] = levels ? simulated / levels : 0.0;
    state.counters["won_share"] = levels ? static_cast<double>(wins) / levels : 0.0;
    ctx.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessLevel)->Arg(60)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
