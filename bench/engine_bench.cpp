#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// A frame with 10 busy components among N that have nothing to do: asleep, they cost the
// walk nothing, so the time stays that of the 10.
struct Idle : engine::Component {
    void Awake() override { Sleep(); }
    void Update() override {}
};

void BM_FrameStepAmongSleepers(benchmark::State& state) {
    engine::Scene scene;
    for (int i = 0; i < state.range(0); ++i) {
        scene.CreateGameObject("idle")->AddComponent<Idle>();
        if (i % (state.range(0) / 10) == 0) scene.CreateGameObject("s")->AddComponent<Spinner>();
    }
    for (auto _ : state) scene.Step(1.f / 60.f);
}
BENCHMARK(BM_FrameStepAmongSleepers)->Arg(100)->Arg(1000)->Arg(10000);

// A level's teardown: N objects under one holder (as the walls and coins are), each with a
// component, destroyed at the end of one frame. Linear in N.
void BM_TeardownChildren(benchmark::State& state) {
    engine::Scene scene;
    auto* holder = scene.CreateGameObject("holder");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i)
            scene.CreateGameObject("wall", &holder->transform())->AddComponent<Spinner>();
        scene.Step(1.f / 60.f);
        state.ResumeTiming();
        for (engine::Transform* t : holder->transform().children()) scene.Destroy(t->gameObject());
        scene.Step(1.f / 60.f);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TeardownChildren)->Arg(300)->Arg(1200)->Arg(4800)->Complexity()->Unit(benchmark::kMicrosecond);

// World position of a leaf 8 levels down: read again with nothing moved (the cache), and
// after its root moved (the chain worked out once).
void BM_TransformPositionDeep(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    engine::Scene scene;
    engine::Transform* t = nullptr;
    std::vector<engine::Transform*> chain;
    for (int i = 0; i < 8; ++i) {
        t = &scene.CreateGameObject("n" + std::to_string(i), t)->transform();
        t->localPosition = glm::vec3(0.f, 0.f, 1.f);
        t->SetLocalEulerAngles(glm::vec3(0.f, 10.f, 0.f));
        chain.push_back(t);
    }
    float x = 0.f;
    for (auto _ : state) {
        if (moving) chain.front()->localPosition = glm::vec3(x += 0.001f, 0.f, 0.f);
        benchmark::DoNotOptimize(t->position());
    }
}
BENCHMARK(BM_TransformPositionDeep)->ArgName("root_moves")->Arg(0)->Arg(1);

}  // namespace
