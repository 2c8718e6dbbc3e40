#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Scene.h"

namespace {

struct Sink {
    int n = 0;
    void On() { ++n; }
};

void BM_EventRaise10Handlers(benchmark::State& state) {
    engine::Event<> e;
    Sink sinks[10];
    for (auto& s : sinks) e.Subscribe(&s, &Sink::On);
    for (auto _ : state) e.Raise();
    benchmark::DoNotOptimize(sinks[0].n);
}
BENCHMARK(BM_EventRaise10Handlers);

void BM_FrameStepEmptyScene(benchmark::State& state) {
    engine::Scene scene;
    for (auto _ : state) scene.Step(1.f / 60.f);
}
BENCHMARK(BM_FrameStepEmptyScene);

struct Spinner : engine::Component {
    float a = 0;
    void Update() override { a += time().deltaTime; }
};

void BM_FrameStep1000Components(benchmark::State& state) {
    engine::Scene scene;
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("s")->AddComponent<Spinner>();
    for (auto _ : state) scene.Step(1.f / 60.f);
}
BENCHMARK(BM_FrameStep1000Components);

}  // namespace
