/*
 * Times what one frame costs with a thousand tweens running: float tweens in the program's own
 * engine, the same floats in tweeny as the yardstick, and a mix of transform tweens. The tweens
 * are created before the timing loop, so only their per-frame advance is measured. The final item
 * count turns the result into tweens per second, which lets the cases be compared directly.
 */
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "engine/Scene.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace {

constexpr int kTweens = 1000;
// Long enough that no tween finishes while the benchmark runs.
constexpr float kSeconds = 1e6f;

// Ours: 1,000 float tweens (out-quad) writing through their setters, one frame of the driver.
void BM_Tween1000FloatsOneFrame(benchmark::State& state) {
    engine::Scene scene;
    std::vector<float> values(kTweens, 0.f);
    for (int i = 0; i < kTweens; ++i) {
        // The getter and setter keep this raw pointer, so values is given its full size up front
        // and must not be resized afterwards.
        float* v = &values[static_cast<std::size_t>(i)];
        tween::To(
            scene, [v] { return *v; }, [v](float x) { *v = x; }, 100.f + static_cast<float>(i), kSeconds)
            .SetEase(tween::Ease::OutQuad);
    }
    auto& manager = tween::Manager(scene);
    for (auto _ : state) {
        manager.Update(1.f / 60.f, 1.f / 60.f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tween1000FloatsOneFrame)->Unit(benchmark::kMicrosecond);

// The same 1,000 float tweens with the same ease in tweeny, stepped by the same frame.
void BM_Tweeny1000FloatsOneFrame(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    // tweeny counts in whole milliseconds: 1e6 s times 1000 is 1e9, which still fits an int. The
    // frame below is 16 for the same reason, just under the 16.67 ms of the other side.
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back(tweeny::from(0.f)
                             .to(100.f + static_cast<float>(i))
                             .during(static_cast<int>(kSeconds * 1000.f))
                             .via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(16);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweeny1000FloatsOneFrame)->Unit(benchmark::kMicrosecond);

// A game-like mix on scene objects: moves, scales, rotations and shakes, one full frame.
void BM_Tween1000TransformTweensFrame(benchmark::State& state) {
    engine::Scene scene;
    for (int i = 0; i < kTweens; ++i) {
        auto& t = scene.CreateGameObject("t")->transform();
        // The remainder deals the kinds out evenly, 250 objects to each.
        switch (i % 4) {
            case 0:
                tween::LocalMove(t, {1, 2, 3}, kSeconds);
                break;
            case 1:
                tween::Scale(t, {2, 2, 2}, kSeconds);
                break;
            case 2:
                tween::LocalRotate(t, {0, 720, 0}, kSeconds, tween::RotateMode::FastBeyond360);
                break;
            default:
                // The one kind that is not given kSeconds, so it relies on its loop setting to
                // stay alive for the whole run.
                tween::ShakePosition(t, 2.f, {0, 0.2f, 0}, 0, 0.f, false, false).SetLoops(-1);
                break;
        }
    }
    auto& manager = tween::Manager(scene);
    for (auto _ : state) manager.Update(1.f / 60.f, 1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tween1000TransformTweensFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
