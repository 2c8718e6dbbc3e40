// Building a level: road, scenery, walls, coins and key, as PrepareLvl does, alone and with
// the end of the frame that tears the previous level down (its walls and coins went back to
// their pools during the build; the gates and the key are destroyed there).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Composers.h"
#include "game/core/DependencyContainer.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelsStorage.h"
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
BENCHMARK(BM_LevelBuild)->ArgsProduct({{0, 1, 2}, {1, 10, 20}})->Unit(benchmark::kMicrosecond);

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
// The build alone; the frame's end (the teardown) runs outside the timing.
void BM_LevelBuildNoFlush(benchmark::State& state) {
    BenchLevels b;
    auto& player = b.ctx->playerStorage->ConcretePlayer();
    player.worldType = static_cast<game::WorldType>(state.range(0));
    player.playerCurrentLevel = static_cast<int>(state.range(1));
    player.playerWinsAmount = 100;
    b.generator->GenerateLevel(player.playerCurrentLevel);
    b.ctx->scene.Step(0.f);
    for (auto _ : state) {
        b.generator->GenerateLevel(player.playerCurrentLevel);
        state.PauseTiming();
        b.ctx->scene.Step(0.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelBuildNoFlush)->ArgsProduct({{0, 1, 2}, {1, 10, 20}})->Unit(benchmark::kMicrosecond);

// Build and teardown against the road's length: world 0's level 20 (295 units) with its road
// replaced by a zigzag of the given length; both should grow in proportion to it.
void BM_LevelBuildLongRoad(benchmark::State& state) {
    BenchLevels b;
    auto& player = b.ctx->playerStorage->ConcretePlayer();
    player.worldType = game::WorldType::Primitive;
    player.playerCurrentLevel = 20;
    player.playerWinsAmount = 100;
    auto& points = b.ctx->levelsStorage->listOfWorlds[0].levels[19].points;
    points.clear();
    const int legs = static_cast<int>(state.range(0) / 10);
    for (int i = 0; i <= legs; ++i) points.emplace_back(i % 2 == 0 ? 0.f : 4.f, 0.f, 9.2f * static_cast<float>(i));
    b.generator->GenerateLevel(20);
    b.ctx->scene.Step(0.f);
    for (auto _ : state) {
        b.generator->GenerateLevel(20);
        b.ctx->scene.Step(0.f);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelBuildLongRoad)
    ->Arg(295)
    ->Arg(590)
    ->Arg(1180)
    ->Arg(2360)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
}  // namespace
