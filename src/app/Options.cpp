#include "app/Options.h"

#include <sstream>

#include "app/ShotScenes.h"
#include "engine/FilePrefsStore.h"
#include "engine/NumberText.h"

namespace app {

using engine::ParseNumber;

std::string Usage() {
    const std::string data = engine::FilePrefsStore::DefaultFolder().string();
    return "usage: smashway [options]\n"
           "       smashway --autoplay [--levels N] [--miss-rate P] [--seed S] [--speed X] [--profile DIR]\n"
           "       smashway --headless [--autoplay] [--levels N] [--seed S] [--profile DIR] [--json]\n"
           "                [--miss-rate P] [--fps F] [--hash-frames N] [--game-speed P]\n"
           "       smashway --screenshot FILE.png [--frames N] [--scene NAME] [--seed S]\n"
           "       smashway profile show|reset|restore [NAME] [--profile DIR]\n"
           "options:\n"
           "  --headless        run with no window and no sound, on a virtual clock, on a fresh\n"
           "                    temporary profile removed at the end (unless --profile is given)\n"
           "  --autoplay        let the bot play (in the window, or with --headless)\n"
           "  --levels N        levels the bot plays before it stops (with --autoplay; default 1);\n"
           "                    with --screenshot, the overall level to open first\n"
           "  --seed S          seed of every random source (default 1)\n"
           "  --profile DIR     folder of the preference store (default: the data folder below)\n"
           "  --json            one JSON line per finished level\n"
           "  --miss-rate P     share of jumps the bot skips, 0..1 (with --autoplay)\n"
           "  --fps F           simulated frames per second (--headless, --screenshot; default 60)\n"
           "  --hash-frames N   headless: play N frames, then print only the scene hash\n"
           "  --speed X         game clock speed in the window or page, 0.25 to 16 (default 1)\n"
           "  --game-speed P    the Game speed setting, 100, 85 or 70 (percent of the running\n"
           "                    speed), stored in the profile's folder as if chosen in settings\n"
           "  --screenshot FILE render frames on the virtual clock and write the last as PNG\n"
           "  --frames N        frames to render for --screenshot (default 120)\n"
           "  --scene NAME      the moment --screenshot shows (default menu):\n"
           "                    " +
           ShotSceneList() +
           "\n"
           "  --size WxH        pixel size of the --screenshot (default 720x1280)\n"
           "  --assets DIR      content folder (default: the built-in one)\n"
           "  --help, --version\n"
           "data folder: " +
           data +
           " ($XDG_DATA_HOME/smashway, else ~/.local/share/smashway)\n"
           "  holds the profile (prefs.json) of the window and of `smashway profile`, and the\n"
           "  analytics buffer; --headless and --screenshot play on a fresh temporary profile instead;\n"
           "  one game at a time holds it\n"
           "exit status: 2 bad options, 3 broken content, 4 the data folder is held by another game,\n"
           "  or its profile cannot be read or was not saved\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool headless = false;
    // Options that only do something in some modes, as given (checked once all are read).
    std::vector<std::string> botOnly;    // --levels, --miss-rate: the bot's
    std::vector<std::string> clockOnly;  // --fps: the virtual clock's
    std::size_t i = 0;
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    if (!args.empty() && args[0] == "profile") {
        o.mode = Options::Mode::Profile;
        i = 1;
        if (i >= args.size() || (args[i] != "show" && args[i] != "reset" && args[i] != "restore")) {
            error = args.size() > 1 ? "unknown profile command '" + args[1] + "' (show, reset or restore)"
                                    : "profile needs a command: show, reset or restore";
            return std::nullopt;
        }
        o.subcommand.push_back(args[i]);
        ++i;
        // restore takes the name of what to bring back; without one it lists what is kept.
        if (o.subcommand.front() == "restore" && i < args.size() && !args[i].starts_with("--"))
            o.subcommand.push_back(args[i++]);
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto bad = [&](const std::string& what) {
            error = "bad value for " + a + ": " + what;
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") {
            o.mode = Options::Mode::Help;
        } else if (a == "--version") {
            o.mode = Options::Mode::Version;
        } else if (a == "--profile") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // An empty folder would put the store in whatever folder the game was started from.
            if (v->empty()) {
                error = "--profile needs a folder, not an empty name";
                return std::nullopt;
            }
            o.profileDir = *v;
        } else if (o.mode == Options::Mode::Profile) {
            error = "unknown option for profile: " + a;
            return std::nullopt;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--web") {
            o.web = true;
        } else if (a == "--levels" || a == "--seed" || a == "--fps" || a == "--speed" || a == "--frames" ||
                   a == "--miss-rate" || a == "--hash-frames" || a == "--screenshot" || a == "--scene" ||
                   a == "--assets" || a == "--size" || a == "--game-speed") {
            const std::string flag = a;
            auto v = value(flag);
            if (!v) return std::nullopt;
            if (flag == "--levels" || flag == "--miss-rate") botOnly.push_back(flag);
            if (flag == "--fps") clockOnly.push_back(flag);
            if (flag == "--levels") {
                if (!ParseNumber(*v, o.levels) || o.levels < 1) return bad("'" + *v + "' (a whole number from 1)");
            } else if (flag == "--seed") {
                if (!ParseNumber(*v, o.seed)) return bad("'" + *v + "' (a whole number from 0)");
            } else if (flag == "--fps") {
                if (!ParseNumber(*v, o.fps) || o.fps < 10 || o.fps > 1000) return bad("'" + *v + "' (10 to 1000)");
            } else if (flag == "--speed") {
                if (!ParseNumber(*v, o.speed) || !(o.speed >= 0.25 && o.speed <= 16.0))
                    return bad("'" + *v + "' (0.25 to 16)");
            } else if (flag == "--game-speed") {
                if (!ParseNumber(*v, o.gameSpeed) || (o.gameSpeed != 100 && o.gameSpeed != 85 && o.gameSpeed != 70))
                    return bad("'" + *v + "' (100, 85 or 70)");
            } else if (flag == "--frames") {
                if (!ParseNumber(*v, o.frames) || o.frames < 1) return bad("'" + *v + "' (a whole number from 1)");
            } else if (flag == "--hash-frames") {
                if (!ParseNumber(*v, o.hashFrames) || o.hashFrames < 1)
                    return bad("'" + *v + "' (a whole number from 1)");
            } else if (flag == "--miss-rate") {
                if (!ParseNumber(*v, o.missRate) || !(o.missRate >= 0.f && o.missRate <= 1.f))
                    return bad("'" + *v + "' (a number from 0 to 1)");
            } else if (flag == "--screenshot") {
                o.mode = Options::Mode::Screenshot;
                o.screenshotFile = *v;
            } else if (flag == "--scene") {
                if (!FindShotScene(*v)) return bad("'" + *v + "' (" + ShotSceneList() + ")");
                o.scene = *v;
            } else if (flag == "--assets") {
                o.assetsDir = *v;
            } else if (flag == "--size") {
                const std::size_t x = v->find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
                    w < 16 || h < 16 || w > 8192 || h > 8192)
                    return bad("'" + *v + "' (WIDTHxHEIGHT, 16 to 8192 pixels each)");
                o.shotWidth = w;
                o.shotHeight = h;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (headless && o.mode == Options::Mode::Window) o.mode = Options::Mode::Headless;
    // An option that would do nothing is refused rather than silently ignored. A screenshot
    // plays on the virtual clock with the bot, so it takes them all.
    if (o.mode == Options::Mode::Window || o.mode == Options::Mode::Headless) {
        if (!o.autoplay && !botOnly.empty()) {
            error = botOnly.front() + " is for the bot: add --autoplay (in the window, or with --headless)";
            return std::nullopt;
        }
        if (o.mode == Options::Mode::Window && !clockOnly.empty()) {
            error = clockOnly.front() +
                    " sets the virtual clock of --headless (and --screenshot); the window "
                    "follows the wall clock (--speed changes its pace)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
