// Start-up: how long a fresh game takes to its first frame, and what it holds in memory then.
// Each iteration forks a child that starts the way the program does and reports through a
// pipe; the parent never composes a game itself, so each child starts as cold as a new
// process (only the loading of the program's libraries is left out). The window entries
// need a display (xvfb-run -a); the bare window beside the game's is the yardstick: a GL 3.3
// context, one cleared frame swapped.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Composers.h"
#include "app/Modes.h"
#if defined(SMASHWAY_BENCH_WINDOW)
#include "app/WindowClient.h"
#include "render/Gl.h"
#include "render/Window.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// What a child sends back: the time to its first frame and its memory at two moments.
struct Report {
    double firstFrameMs = -1;  // the first frame swapped (headless: simulated)
    double gameFrameMs = -1;   // the game's first frame drawn: the menu
    double rssFirstMb = 0;     // VmRSS right after the first frame
    double rssMb = 0;          // VmRSS once the content is in (after kSettleFrames)
    double anonMb = 0;         // RssAnon then: the heap, thread stacks, the driver's own mappings
    double heapMb = 0;         // malloc's bytes in use then (mallinfo2, mapped blocks included)
};

constexpr int kSettleFrames = 60;

double StatusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string k;
    while (in >> k) {
        if (k == key) {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, k);
    }
    return 0;
}

void Settled(Report& r) {
    r.rssMb = StatusMb("VmRSS:");
    r.anonMb = StatusMb("RssAnon:");
    // In use from the arenas, and the large blocks malloc maps on their own.
    const struct mallinfo2 m = mallinfo2();
    r.heapMb = static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Runs body in a fresh child and returns its report; a child that fails reports nothing.
template <class Body>
bool InChild(Body body, Report& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        Report r;
        const bool ok = body(r);
        if (ok && write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
        _exit(ok ? 0 : 1);  // no teardown: the parent has what it came for
    }
    close(fds[1]);
    const bool got = read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path FreshDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

template <class Body>
void RunStartup(benchmark::State& state, Body body) {
    Report sum;
    int n = 0;
    for (auto _ : state) {
        Report r;
        if (!InChild(body, r)) {
            state.SkipWithError("the child did not start");
            return;
        }
        state.SetIterationTime(r.firstFrameMs / 1000.0);
        sum.gameFrameMs += r.gameFrameMs;
        sum.rssFirstMb += r.rssFirstMb;
        sum.rssMb += r.rssMb;
        sum.anonMb += r.anonMb;
        sum.heapMb += r.heapMb;
        ++n;
    }
    if (n == 0) return;
    state.counters["game_frame_ms"] = sum.gameFrameMs / n;
    state.counters["rss_first_MB"] = sum.rssFirstMb / n;
    state.counters["rss_MB"] = sum.rssMb / n;
    state.counters["anon_MB"] = sum.anonMb / n;
    state.counters["heap_MB"] = sum.heapMb / n;
}

// The headless game: the context, the whole composition and its first simulated frame.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto dir = FreshDir("smashway-startup-bench-headless");
    RunStartup(state, [&dir](Report& r) {
        const auto t0 = Clock::now();
        app::Options o;
        o.profileDir = dir.string();
        auto ctx = app::MakeContext(o, true);
        app::ComposeGame(*ctx);
        ctx->scene.Step(1.f / 60.f);
        r.firstFrameMs = r.gameFrameMs = MsSince(t0);
        r.rssFirstMb = StatusMb("VmRSS:");
        for (int i = 1; i < kSettleFrames; ++i) ctx->scene.Step(1.f / 60.f);
        Settled(r);
        return true;
    });
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

#if defined(SMASHWAY_BENCH_WINDOW)
// A bare window: the GL 3.3 context and one cleared frame swapped, then the same number of
// cleared frames as the game draws before its memory is read.
void BM_BareWindowFirstFrame(benchmark::State& state) {
    if (!render::Window::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    RunStartup(state, [](Report& r) {
        const auto t0 = Clock::now();
        render::Window w;
        std::string error;
        if (!w.Open(540, 960, "bare", true, error)) return false;
        for (int i = 0; i < kSettleFrames; ++i) {
            w.PollEvents();
            glClearColor(0.1f, 0.12f, 0.22f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            w.SwapBuffers();
            if (i == 0) {
                r.firstFrameMs = r.gameFrameMs = MsSince(t0);
                r.rssFirstMb = StatusMb("VmRSS:");
            }
        }
        Settled(r);
        return true;
    });
}

// The game's window as the program opens it, on a fresh profile (the menu), paced as the
// window is. Open shows the first frame; the game's own first frame follows once it is ready.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (!render::Window::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const auto dir = FreshDir("smashway-startup-bench-window");
    RunStartup(state, [&dir](Report& r) {
        const auto t0 = Clock::now();
        app::Options o;
        o.profileDir = dir.string();
        app::WindowClient client(o);
        std::string error;
        if (!client.Open(error)) return false;
        r.firstFrameMs = MsSince(t0);
        r.rssFirstMb = StatusMb("VmRSS:");
        // The memory is read once the game has drawn as many frames as the bare window.
        for (int guard = 0; client.frames() < kSettleFrames && guard < 10 * kSettleFrames; ++guard) {
            if (!client.Frame() || !client.failure().empty()) return false;
            if (r.gameFrameMs < 0 && client.frames() > 0) r.gameFrameMs = MsSince(t0);
            client.WaitForNextFrame();
        }
        Settled(r);
        return true;
    });
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
