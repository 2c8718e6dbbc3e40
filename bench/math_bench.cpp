// engine::math against the C library (std::sin on a float is the C library's sinf). Each
// iteration is one call on the next of 4,096 shuffled inputs, so the time is ns per call;
// the "max_ulp" counter is the largest error against a double-precision reference over a
// dense sweep of the game's angles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Must stay a power of two: the loops wrap their index with & (kInputs - 1), so 4095 + 1 = 4096
// masks back to 0.
constexpr std::size_t kInputs = 4096;

// A linear congruential generator with a fixed seed, so every benchmark that asks for the same
// range gets the same inputs in the same order. The top 53 bits, scaled by 2^-53, give a fraction
// from 0 up to but not including 1, which is then stretched over lo to hi: a fraction of 0.5 in -7
// to 13 becomes 3.
std::vector<float> Shuffled(double lo, double hi) {
    std::vector<float> v(kInputs);
    std::uint64_t s = 0x9e3779b97f4a7c15ULL;
    for (float& x : v) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        x = static_cast<float>(lo + (hi - lo) * static_cast<double>(s >> 11) * 0x1p-53);
    }
    return v;
}

// Error in units of the float spacing around ref. frexp writes ref as m * 2^e with m in [0.5, 1),
// where neighbouring floats lie 2^(e - 24) apart; ref = 1 gives e = 1 and a unit of 2^-23. The
// floor of -149 is the exponent of the smallest subnormal float, so the unit never shrinks below
// what a float can hold.
double UlpError(float got, double ref) {
    int e = 0;
    std::frexp(ref, &e);
    return std::fabs(static_cast<double>(got) - ref) / std::ldexp(1.0, std::max(e - 24, -149));
}

template <class F, class R>
double MaxUlpOverAngles(F f, R ref) {
    double worst = 0;
    constexpr int kSteps = 2000000;
    for (int i = 0; i <= kSteps; ++i) {
        // The angle is rounded to float first and the reference gets that same float widened, so
        // the rounding of the input does not count as an error of f.
        const float x = static_cast<float>(-4 * kPi + 8 * kPi * i / kSteps);
        worst = std::max(worst, UlpError(f(x), ref(static_cast<double>(x))));
    }
    return worst;
}

template <class F>
double MaxUlpOverDirections(F f) {
    double worst = 0;
    for (int i = -500; i <= 500; ++i)
        for (int j = -500; j <= 500; ++j) {
            const float y = static_cast<float>(i) / 50.f, x = static_cast<float>(j) / 50.f;
            // The origin has no direction to compare; the axes around it stay in the sweep.
            if (x == 0.f && y == 0.f) continue;
            worst = std::max(worst, UlpError(f(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x))));
        }
    return worst;
}

template <class F, class R>
void Unary(benchmark::State& state, F f, R ref) {
    const std::vector<float> in = Shuffled(-4 * kPi, 4 * kPi);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(in[i]));
        i = (i + 1) & (kInputs - 1);
    }
    // The sweep runs after the timed loop, so its two million calls do not enter the time per
    // call.
    state.counters["max_ulp"] = MaxUlpOverAngles(f, ref);
}

template <class F>
void Binary(benchmark::State& state, F f) {
    const std::vector<float> ys = Shuffled(-10, 10), xs = Shuffled(-7, 13);
    std::size_t i = 0;
    for (auto _ : state) {
        // xs is read backwards because both lists come from the same seed: at equal indices x
        // would always be about y + 3, and only directions along that one line would be timed.
        benchmark::DoNotOptimize(f(ys[i], xs[kInputs - 1 - i]));
        i = (i + 1) & (kInputs - 1);
    }
    state.counters["max_ulp"] = MaxUlpOverDirections(f);
}

// std::sin and std::cos are overloaded, so their bare names cannot be deduced as a template
// argument; these wrappers pick the double versions.
double RefSin(double x) { return std::sin(x); }
double RefCos(double x) { return std::cos(x); }

void BM_MathSinOurs(benchmark::State& s) { Unary(s, engine::math::Sin, RefSin); }
void BM_MathSinLibc(benchmark::State& s) {
    Unary(
        s, [](float x) { return std::sin(x); }, RefSin);
}
void BM_MathCosOurs(benchmark::State& s) { Unary(s, engine::math::Cos, RefCos); }
void BM_MathCosLibc(benchmark::State& s) {
    Unary(
        s, [](float x) { return std::cos(x); }, RefCos);
}
void BM_MathAtan2Ours(benchmark::State& s) { Binary(s, engine::math::Atan2); }
void BM_MathAtan2Libc(benchmark::State& s) {
    Binary(s, [](float y, float x) { return std::atan2(y, x); });
}
BENCHMARK(BM_MathSinOurs);
BENCHMARK(BM_MathSinLibc);
BENCHMARK(BM_MathCosOurs);
BENCHMARK(BM_MathCosLibc);
BENCHMARK(BM_MathAtan2Ours);
BENCHMARK(BM_MathAtan2Libc);

}  // namespace
