#include <iomanip>
#include <iostream>
#include <optional>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/SceneHash.h"
#include "app/ScratchProfile.h"
#include "app/Termination.h"
#include "app/bot/Autoplay.h"

namespace app {

namespace {
// A run that has not ended after this long is stuck; the bot stops instead of spinning.
constexpr double kMaxSecondsPerLevel = 600.0;

// --hash-frames: the one line to compare between builds (native, node, browser).
void PrintHash(const Options& opts, const engine::Scene& scene) {
    std::cout << "{\"seed\":" << opts.seed << ",\"fps\":" << opts.fps << ",\"frames\":" << opts.hashFrames
              << ",\"hash\":\"" << std::hex << std::setw(16) << std::setfill('0') << SceneHash(scene) << std::dec
              << "\"}\n";
}

// Ends the game as a quit does. A game whose progress did not reach the disk must not end as
// if it had.
int Finish(GameContext& ctx, int result) {
    ctx.scene.ApplicationQuit();
    if (const std::string why = ctx.prefs->lastWriteError(); !why.empty()) {
        std::cerr << "smashway: progress could not be saved: " << why << "\n";
        return kStoreFailureExit;
    }
    return result;
}
}  // namespace

int RunHeadless(const Options& given) {
    // A signal from here on ends the run the ordinary way, so the scratch profile goes too.
    InstallTerminationHandler();
    Options opts = given;
    // Headless runs never play on the player's own profile: without --profile they get a
    // fresh folder, removed at the end (declared before the game, so it outlives its saves).
    std::optional<ScratchProfile> scratch;
    if (!UseScratchProfileUnlessGiven(opts, scratch, "smashway-headless-")) return 1;
    auto ctx = MakeContext(opts, true);
    ComposeGame(*ctx);
    const float dt = 1.f / static_cast<float>(opts.fps);
    if (!opts.autoplay) {
        const int frames = opts.hashFrames > 0 ? opts.hashFrames : opts.frames;
        for (int i = 0; i < frames && !TerminationRequested(); ++i) ctx->scene.Step(dt);
        if (opts.hashFrames > 0)
            PrintHash(opts, ctx->scene);
        else
            std::cout << "smashway: headless scene ran " << opts.frames << " frames\n";
        return Finish(*ctx, 0);
    }

    bot::Autoplay bot(*ctx, {opts.seed, opts.missRate, true});
    bot::RunDriver& driver = bot.driver();
    if (opts.hashFrames > 0) {
        // The bot plays the frames; stdout carries only the hash.
        bot.meta().onReport = [](const std::string& line) { std::cerr << line << "\n"; };
        for (int i = 0; i < opts.hashFrames && !TerminationRequested(); ++i) ctx->scene.Step(dt);
        PrintHash(opts, ctx->scene);
        std::cout.flush();
        return Finish(*ctx, 0);
    }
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
    return Finish(*ctx, result);
}

}  // namespace app
