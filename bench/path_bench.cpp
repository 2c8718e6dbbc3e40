/*
 * Times the road path code on one generated winding road: building the vertex path from its
 * anchors, sampling points and rotations at evenly spaced distances, and finding the distance
 * along the path closest to a nearby point. The anchors come from a fixed seed, so all the
 * benchmarks work on the same road. Only the build benchmark constructs the path inside its timed
 * loop; the queries share one path made beforehand. Results go to DoNotOptimize so that the
 * compiler cannot drop the work.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Random.h"
#include "path/BezierPath.h"
#include "path/VertexPath.h"

namespace {

// A level-sized winding road: 40 anchors about 10 units apart.
std::vector<glm::vec3> Anchors40() {
    engine::Random rng(40);
    std::vector<glm::vec3> a;
    glm::vec3 p(0.f);
    float heading = 0.f;
    for (int i = 0; i < 40; ++i) {
        a.push_back(p);
        // Each turn adds to the previous heading, at most 0.6 radians either way, so the road
        // winds instead of jumping about. Heading 0 runs along +z, and y stays 0.
        heading += rng.Range(-0.6f, 0.6f);
        p += glm::vec3(std::sin(heading), 0.f, std::cos(heading)) * rng.Range(6.f, 14.f);
    }
    return a;
}

void BM_PathBuild40Anchors(benchmark::State& state) {
    const auto anchors = Anchors40();
    std::size_t vertices = 0;
    for (auto _ : state) {
        // Both the Bezier path and the vertex path are made anew in each iteration, so the time
        // covers the two constructions together.
        path::VertexPath v(path::BezierPath(anchors, false));
        vertices = v.vertices().size();
        benchmark::DoNotOptimize(v.length());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_PathBuild40Anchors)->Unit(benchmark::kMicrosecond);

void BM_PathPointAtDistance10k(benchmark::State& state) {
    const path::VertexPath v(path::BezierPath(Anchors40(), false));
    // The last sample is i = 9999, one step short of the end: on a path 400 units long the step is
    // 0.04 and the last distance about 399.96.
    const float step = v.length() / 10000.f;
    for (auto _ : state) {
        glm::vec3 sum(0.f);
        for (int i = 0; i < 10000; ++i)
            sum += v.GetPointAtDistance(static_cast<float>(i) * step, path::EndOfPathInstruction::Stop);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PathPointAtDistance10k)->Unit(benchmark::kMicrosecond);

void BM_PathRotationAtDistance10k(benchmark::State& state) {
    const path::VertexPath v(path::BezierPath(Anchors40(), false));
    const float step = v.length() / 10000.f;
    for (auto _ : state) {
        // Starts from all zeros, not the identity, because it only accumulates components to keep
        // the calls alive; the sum is not used as a rotation.
        glm::quat sum(0, 0, 0, 0);
        for (int i = 0; i < 10000; ++i) sum += v.GetRotationAtDistance(static_cast<float>(i) * step);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PathRotationAtDistance10k)->Unit(benchmark::kMicrosecond);

// One closest-distance query, as the placement makes per wall and coin.
void BM_PathClosestDistance(benchmark::State& state) {
    const path::VertexPath v(path::BezierPath(Anchors40(), false));
    engine::Random rng(5);
    std::vector<glm::vec3> probes;
    // The probes are worked out before the timing, each up to 1 unit off the path's point in x and
    // in z. Their count of 256 matches the & 255 below, which wraps the index.
    for (int i = 0; i < 256; ++i)
        probes.push_back(v.GetPointAtDistance(rng.Range(0.f, v.length())) +
                         glm::vec3(rng.Range(-1.f, 1.f), 0.f, rng.Range(-1.f, 1.f)));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(v.GetClosestDistanceAlongPath(probes[i++ & 255]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathClosestDistance);

}  // namespace
