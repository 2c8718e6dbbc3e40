// Heap allocations per steady frame of the whole game (this binary counts every operator
// new, AllocCount.cpp): every run played by the bot from the first, counted from a second
// after its start to the frame before its end, and the main menu once shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocCount.h"
#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/Autoplay.h"
#include "app/ui/UiBuilder.h"
#include "engine/FilePrefsStore.h"
#include "game/profile/PlayerSave.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kSettleFrames = 60;  // the level start and its first second are not steady

struct AllocGame {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "smashway-alloc-bench";
    std::unique_ptr<app::GameContext> ctx;
    AllocGame() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::Player p;
        p.isRateUs = true;  // no prompt over the result
        p.isGDRPUsed = true;
        engine::FilePrefsStore(dir / "prefs.json").SetString("_playerSave", game::PlayerSave::Write(p));
        app::Options o;
        o.profileDir = dir.string();
        o.seed = 1;
        ctx = app::MakeContext(o, true);
        app::ComposeGame(*ctx);
    }
    ~AllocGame() {
        ctx.reset();
        std::filesystem::remove_all(dir);
    }
};

struct Tally {
    std::uint64_t total = 0, max = 0, frames = 0, zero = 0;
    void Add(std::uint64_t n) {
        total += n;
        max = std::max(max, n);
        ++frames;
        zero += n == 0;
    }
    void Report(benchmark::State& state, const std::string& prefix = "") const {
        state.counters[prefix + "allocs_mean"] =
            frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
        state.counters[prefix + "allocs_max"] = static_cast<double>(max);
        state.counters[prefix + "frames"] = static_cast<double>(frames);
        state.counters[prefix + "frames_without"] = static_cast<double>(zero);
    }
};

// One iteration per steady run frame; the frames between runs (results, menu, level builds)
// are played between the iterations, uncounted.
void BM_AllocsPerRunFrame(benchmark::State& state) {
    AllocGame g;
    app::bot::Autoplay bot(*g.ctx, app::bot::Autoplay::Settings{1, 0.f, false});
    int inRunFrames = 0;
    // Pools and lists reach their sizes in the first run; the later ones should allocate nothing.
    Tally tally, later;
    for (auto _ : state) {
        while (!bot.driver().inRun() || inRunFrames < kSettleFrames) {
            inRunFrames = bot.driver().inRun() ? inRunFrames + 1 : 0;
            g.ctx->scene.Step(kDt);
        }
        const std::uint64_t before = benchalloc::Count();
        g.ctx->scene.Step(kDt);
        const std::uint64_t n = benchalloc::Count() - before;
        // The frame that ends a run (result, save, analytics) is not a steady one.
        if (bot.driver().inRun()) {
            tally.Add(n);
            if (!bot.driver().records().empty()) later.Add(n);
        } else {
            inRunFrames = 0;
        }
    }
    tally.Report(state);
    later.Report(state, "later_");
}
BENCHMARK(BM_AllocsPerRunFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The main menu after it came up and settled, nobody pressing anything.
void BM_AllocsPerMenuFrame(benchmark::State& state) {
    AllocGame g;
    auto* menu = app::ui::FindChild(g.ctx->scene.Find("MainPanel"), "MainPanelContainer");
    for (int i = 0; i < 60 * 10 && !(menu && menu->activeInHierarchy()); ++i) g.ctx->scene.Step(kDt);
    for (int i = 0; i < kSettleFrames; ++i) g.ctx->scene.Step(kDt);
    if (!menu || !menu->activeInHierarchy()) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    Tally tally;
    for (auto _ : state) {
        const std::uint64_t before = benchalloc::Count();
        g.ctx->scene.Step(kDt);
        tally.Add(benchalloc::Count() - before);
    }
    tally.Report(state);
}
BENCHMARK(BM_AllocsPerMenuFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
