// The preference store's open (read and parse of prefs.json) and one write, at store sizes
// far beyond the game's few keys: both must stay linear in the key count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/FilePrefsStore.h"
#include "engine/Json.h"

namespace {

namespace fs = std::filesystem;

struct StoreFile {
    fs::path dir = fs::temp_directory_path() / ("smashway-store-bench-" + std::to_string(::getpid()));
    fs::path file = dir / "prefs.json";

    explicit StoreFile(int keys) {
        fs::create_directories(dir);
        engine::sorted_json j = engine::sorted_json::object();
        for (int i = 0; i < keys; ++i)
            j["key" + std::to_string(i * 7919 % keys)] = "value of the key " + std::to_string(i);
        std::ofstream(file) << j.dump();
    }
    ~StoreFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_StoreOpen(benchmark::State& state) {
    StoreFile f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::FilePrefsStore store(f.file);
        benchmark::DoNotOptimize(store.HasKey("key1"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StoreOpen)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_StoreWrite(benchmark::State& state) {
    StoreFile f(static_cast<int>(state.range(0)));
    engine::FilePrefsStore store(f.file);
    int n = 0;
    for (auto _ : state) store.SetString("key1", std::to_string(++n));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StoreWrite)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
