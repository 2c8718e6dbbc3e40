// Building a level: road, scenery, walls, coins and key, as PrepareLvl does, plus the end of
// the frame that destroys the previous level's walls and coins.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Composers.h"
#include "game/core/DependencyContainer.h"
#include "game/levels/LevelGenerator.h"
#include "game/profile/PlayerStorage.h"

namespace {

struct BenchLevels {
    std::unique_ptr<app::GameContext> ctx = std::make_unique<app::GameContext>();
    game::LevelGenerator* generator = nullptr;
    BenchLevels() {
        ctx->assetsDir = SMASHWAY_ASSETS_DIR;
        app::ComposeCore(*ctx);
        ctx->playerStorage = std::make_shared<game::PlayerStorage>();
        app::ComposeLevels(*ctx);
        generator = ctx->dependencyContainer->LevelGenerator.Get();
    }
};

void BM_LevelBuild(benchmark::State& state) {
    BenchLevels b;
    auto& player = b.ctx->playerStorage->ConcretePlayer();
    player.worldType = static_cast<game::WorldType>(state.range(0));
    player.playerCurrentLevel = static_cast<int>(state.range(1));
    player.playerWinsAmount = 100;
    // The first build of a world creates its road pieces and mountains; later builds reuse them.
    b.generator->GenerateLevel(player.playerCurrentLevel);
    b.ctx->scene.Step(0.f);
    for (auto _ : state) {
        b.generator->GenerateLevel(player.playerCurrentLevel);
        b.ctx->scene.Step(0.f);
    }
}
BENCHMARK(BM_LevelBuild)->ArgsProduct({{0, 1, 2}, {1, 5, 6, 10, 15, 18, 20}})->Unit(benchmark::kMicrosecond);

// A world change: the first build of world 1 after world 0 creates every piece and mountain.
void BM_LevelBuildWorldChange(benchmark::State& state) {
    BenchLevels b;
    auto& player = b.ctx->playerStorage->ConcretePlayer();
    player.playerCurrentLevel = 20;
    for (auto _ : state) {
        player.worldType = game::WorldType::Mining;
        b.generator->GenerateLevel(20);
        b.ctx->scene.Step(0.f);
        state.PauseTiming();
        player.worldType = game::WorldType::Primitive;
        b.generator->GenerateLevel(20);
        b.ctx->scene.Step(0.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelBuildWorldChange)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_LevelBuildNoFlush(benchmark::State& state) {
    BenchLevels b;
    auto& player = b.ctx->playerStorage->ConcretePlayer();
    player.worldType = static_cast<game::WorldType>(state.range(0));
    player.playerCurrentLevel = 20;
    player.playerWinsAmount = 100;
    b.generator->GenerateLevel(20);
    b.ctx->scene.Step(0.f);
    for (auto _ : state) {
        b.generator->GenerateLevel(20);
        state.PauseTiming();
        b.ctx->scene.Step(0.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelBuildNoFlush)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
}  // namespace
