// The analytics file's cost per event, in the game's settings (a flush every 32 events, a
// 1 MB cap), on a fresh file and on one already past its cap: a long-played game lives past
// the cap, so what an event costs there must be what it costs at the start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/FileAnalyticsSink.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCap = 1024 * 1024;

// Bytes this process has handed to write() so far (the kernel's count, whatever the file).
long long BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

sdk::AnalyticsParams FinishParams(int i) {
    return {{"level_number", std::to_string(i % 20 + 1)},
            {"level_name", "mining_" + std::to_string(i % 20 + 1)},
            {"level_count", std::to_string(i)},
            {"level_diff", std::string("normal")},
            {"level_loop", std::string("1")},
            {"level_random", std::string("0")},
            {"level_type", std::string("normal")},
            {"result", std::string("win")},
            {"time", std::to_string(30 + i % 20)},
            {"progress", std::string("100")}};
}

// Arg 0: a fresh file, 3,000 events (below the cap); arg 1: a file already past the cap,
// 6,000 events (1.5 MB, so at least one turn of the files falls among them).
void BM_AnalyticsEvent(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("smashway-analytics-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "analytics.jsonl";
    int i = 0;
    if (state.range(0) == 1) {
        sdk::FileAnalyticsSink fill(file, 32, kCap);
        // Until the file is within a line or two of the cap, or has had its turn.
        while (!fs::exists(fill.olderPath()) && !(fs::exists(file) && fs::file_size(file) + 1024 > kCap)) {
            for (int k = 0; k < 32; ++k) fill.ReportEvent("level_finish", FinishParams(i++));
            fill.SendEventsBuffer();
        }
    }
    {
        sdk::FileAnalyticsSink sink(file, 32, kCap);
        const long long before = BytesWritten();
        for (auto _ : state) sink.ReportEvent("level_finish", FinishParams(i++));
        sink.SendEventsBuffer();
        const double events = static_cast<double>(state.iterations());
        state.counters["bytes_written_per_event"] = static_cast<double>(BytesWritten() - before) / events;
        state.counters["line_bytes"] = static_cast<double>(
            sdk::FileAnalyticsSink::FormatLine("level_finish", FinishParams(i), 1700000000000).size() + 1);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEvent)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsEvent)->Arg(1)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
