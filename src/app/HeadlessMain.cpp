#include <iostream>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/Termination.h"
#include "app/bot/Autoplay.h"

namespace app {

namespace {
// A run that has not ended after this long is stuck; the bot stops instead of spinning.
constexpr double kMaxSecondsPerLevel = 600.0;
}  // namespace

int RunHeadless(const Options& opts) {
    auto ctx = MakeContext(opts, true);
    ComposeGame(*ctx);
    InstallTerminationHandler();
    const float dt = 1.f / static_cast<float>(opts.fps);
    if (!opts.autoplay) {
        for (int i = 0; i < opts.frames && !TerminationRequested(); ++i) ctx->scene.Step(dt);
        ctx->scene.ApplicationQuit();
        std::cout << "smashway: headless scene ran " << opts.frames << " frames\n";
        return 0;
    }

    bot::Autoplay bot(*ctx, {opts.seed, opts.missRate, true});
    bot::RunDriver& driver = bot.driver();
    driver.onRecord = [&opts](const bot::RunRecord& r) { std::cout << (opts.json ? r.Json() : r.Text()) << "\n"; };
    // With --json stdout carries exactly one line per finished level.
    bot.meta().onReport = [&opts](const std::string& line) { (opts.json ? std::cerr : std::cout) << line << "\n"; };

    int result = 0;
    double levelStart = 0;
    std::size_t seen = 0;
    while (driver.records().size() < static_cast<std::size_t>(opts.levels) && !TerminationRequested()) {
        ctx->scene.Step(dt);
        const double now = ctx->scene.time().unscaledTime;

        if (driver.records().size() != seen) {
            seen = driver.records().size();
            levelStart = now;
        } else if (now - levelStart > kMaxSecondsPerLevel) {
            std::cerr << "smashway: the run did not end within " << kMaxSecondsPerLevel << " s\n";
            result = 1;
            break;
        }
    }
    std::cout.flush();
    ctx->scene.ApplicationQuit();
    return result;
}

}  // namespace app
