/*
 * Turns the command line's words into an Options value and builds the usage text, both from one
 * table of flags. Each row pairs a flag's name and help with a function that checks the value and
 * stores it, so parsing and help read the same entry. The parser finds the row, fetches a value if
 * the row wants one, and hands both to that function through a small bundle of references. Rules
 * that depend on several flags together wait until every word is read, so flag order does not
 * affect them. The first fault ends parsing with a message and no options.
 */
#include "app/Options.h"

#include <algorithm>

#include "app/ShotScenes.h"
#include "engine/FilePrefsStore.h"
#include "engine/NumberText.h"

namespace app {

using engine::ParseNumber;

namespace {

// What a flag does to the options being read; its value (when it takes one) is `v`.
struct Reading {
    // These refer to the parser's own locals, flag among them, so a Reading lasts for one apply
    // call and must not be kept.
    Options& o;
    std::string& error;
    const std::string& flag;
    bool& headless;
    // Returns false every time, so a row can write "check || r.bad(...)": a good value gives true,
    // a bad one leaves the message and gives false.
    bool bad(const std::string& what) {
        error = "bad value for " + flag + ": " + what;
        return false;
    }
};

// Where a flag counts: everywhere, for the bot only (--autoplay), or on the virtual clock only.
enum class Reach { Any, Bot, Clock };

// Rows are filled by position, so a new field must go where the existing rows still line up. Every
// row needs an apply: the parser calls it without a null test.
struct Flag {
    const char* name;
    const char* arg;                  // the value's name in the help, or nullptr for a flag that takes none
    const char* help;                 // its help lines ('\n' between them), or nullptr for a flag kept out of it
    std::string (*more)() = nullptr;  // a further help line made at run time
    bool profile = false;             // also taken by `smashway profile`
    Reach reach = Reach::Any;
    bool (*apply)(Reading&, const std::string& v) = nullptr;
};

// The number is written to out before its range is tested, so "0" leaves 0 there and still fails;
// that does no harm because the parser then drops the whole Options. The floor of 1 also matters
// to RunHeadless, which casts levels to an unsigned size.
bool WholeFrom1(Reading& r, const std::string& v, int& out) {
    return (ParseNumber(v, out) && out >= 1) || r.bad("'" + v + "' (a whole number from 1)");
}

// The flags in the order the help lists them.
const Flag kFlags[] = {
    {"--headless", nullptr,
     "run with no window and no sound, on a virtual clock, on a fresh\n"
     "temporary profile removed at the end (unless --profile is given)",
     nullptr, false, Reach::Any, [](Reading& r, const std::string&) { return r.headless = true; }},
    {"--autoplay", nullptr, "let the bot play (in the window, or with --headless)", nullptr, false, Reach::Any,
     [](Reading& r, const std::string&) { return r.o.autoplay = true; }},
    {"--levels", "N",
     "levels the bot plays before it stops (with --autoplay; default 1);\n"
     "with --screenshot, the overall level to open first",
     nullptr, false, Reach::Bot, [](Reading& r, const std::string& v) { return WholeFrom1(r, v, r.o.levels); }},
    {"--seed", "S", "seed of every random source (default 1)", nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         return ParseNumber(v, r.o.seed) || r.bad("'" + v + "' (a whole number from 0)");
     }},
    {"--profile", "DIR", "folder of the preference store (default: the data folder below)", nullptr, true, Reach::Any,
     [](Reading& r, const std::string& v) {
         // An empty folder would put the store in whatever folder the game was started from.
         if (v.empty()) {
             // Reached by an empty separate word; "--profile=" is already refused by the parser's
             // own test for an empty value.
             r.error = "--profile needs a folder, not an empty name";
             return false;
         }
         r.o.profileDir = v;
         return true;
     }},
    {"--json", nullptr, "one JSON line per finished level", nullptr, false, Reach::Any,
     [](Reading& r, const std::string&) { return r.o.json = true; }},
    {"--miss-rate", "P", "share of jumps the bot skips, 0..1 (with --autoplay)", nullptr, false, Reach::Bot,
     [](Reading& r, const std::string& v) {
         // Both ends count as valid, and a NaN would fail the comparisons and be refused.
         return (ParseNumber(v, r.o.missRate) && r.o.missRate >= 0.f && r.o.missRate <= 1.f) ||
                r.bad("'" + v + "' (a number from 0 to 1)");
     }},
    {"--fps", "F", "simulated frames per second (--headless, --screenshot; default 60)", nullptr, false, Reach::Clock,
     [](Reading& r, const std::string& v) {
         // RunHeadless steps the scene by 1 / fps, so these limits keep a step between 0.001 s
         // (1000) and 0.1 s (10) and rule out dividing by zero.
         return (ParseNumber(v, r.o.fps) && r.o.fps >= 10 && r.o.fps <= 1000) || r.bad("'" + v + "' (10 to 1000)");
     }},
    {"--hash-frames", "N", "headless: play N frames, then print only the scene hash", nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) { return WholeFrom1(r, v, r.o.hashFrames); }},
    {"--speed", "X", "game clock speed in the window or page, 0.25 to 16 (default 1)", nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         return (ParseNumber(v, r.o.speed) && r.o.speed >= 0.25 && r.o.speed <= 16.0) ||
                r.bad("'" + v + "' (0.25 to 16)");
     }},
    {"--game-speed", "P",
     "the Game speed setting, 100, 85 or 70 (percent of the running\n"
     "speed), stored in the profile's folder as if chosen in settings",
     nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         // MakeContext passes this on as gameSpeedChoice, where 0 means that none was given; none
         // of the three accepted values clashes with that.
         return (ParseNumber(v, r.o.gameSpeed) &&
                 (r.o.gameSpeed == 100 || r.o.gameSpeed == 85 || r.o.gameSpeed == 70)) ||
                r.bad("'" + v + "' (100, 85 or 70)");
     }},
    {"--screenshot", "FILE", "render frames on the virtual clock and write the last as PNG", nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         // Screenshot, help and version each overwrite the mode, so the last of them on the line
         // wins.
         r.o.mode = Options::Mode::Screenshot;
         r.o.screenshotFile = v;
         return true;
     }},
    {"--frames", "N", "frames to render for --screenshot (default 120)", nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) { return WholeFrom1(r, v, r.o.frames); }},
    {"--scene", "NAME", "the moment --screenshot shows (default menu):", ShotSceneList, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         // Checked while parsing, so a mistyped scene is refused, with the list of known ones,
         // before any game is composed.
         if (!FindShotScene(v)) return r.bad("'" + v + "' (" + ShotSceneList() + ")");
         r.o.scene = v;
         return true;
     }},
    {"--size", "WxH", "pixel size of the --screenshot (default 720x1280)", nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         // Splits at the first 'x': "720x1280" has it at index 3, giving "720" and "1280".
         const std::size_t x = v.find('x');
         int w = 0, h = 0;
         if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
             h < 16 || w > 8192 || h > 8192)
             return r.bad("'" + v + "' (WIDTHxHEIGHT, 16 to 8192 pixels each)");
         // Stored only after both halves pass, so a width is never set without its height.
         r.o.shotWidth = w;
         r.o.shotHeight = h;
         return true;
     }},
    {"--assets", "DIR", "content folder (default: ../share/smashway/assets from the program, else the source tree's)",
     nullptr, false, Reach::Any,
     [](Reading& r, const std::string& v) {
         // An empty name is let through; MakeContext reads it as no folder given and uses the
         // default one.
         r.o.assetsDir = v;
         return true;
     }},
    {"--help", nullptr, nullptr, nullptr, true, Reach::Any,
     [](Reading& r, const std::string&) {
         // Parsing goes on after this, so a bad flag later on the line still ends in an error
         // instead of the help.
         r.o.mode = Options::Mode::Help;
         return true;
     }},
    {"-h", nullptr, nullptr, nullptr, true, Reach::Any,
     [](Reading& r, const std::string&) {
         r.o.mode = Options::Mode::Help;
         return true;
     }},
    {"--version", nullptr, nullptr, nullptr, true, Reach::Any,
     [](Reading& r, const std::string&) {
         r.o.mode = Options::Mode::Version;
         return true;
     }},
    // The page's own switch, passed by web/page.js; no one types it.
    {"--web", nullptr, nullptr, nullptr, false, Reach::Any,
     [](Reading& r, const std::string&) { return r.o.web = true; }},
};

// "  --levels N        levels the bot ...": the name and its value in 18 columns, then the
// help, its further lines under the first.
std::string FlagHelp() {
    // Two leading spaces plus the 18 columns of the name.
    const std::string indent(20, ' ');
    std::string out;
    for (const Flag& f : kFlags) {
        if (!f.help) continue;
        std::string head = std::string(f.name) + (f.arg ? std::string(" ") + f.arg : "");
        // "--levels N" is 10 characters and is padded to 18; "--screenshot FILE" is 17 and just
        // fits. A longer head grows by one instead, so a space still parts it from its help.
        head.resize(std::max<std::size_t>(head.size() + 1, 18), ' ');
        out += "  " + head;
        for (const char* c = f.help; *c; ++c) out += *c == '\n' ? "\n" + indent : std::string(1, *c);
        out += "\n";
        if (f.more) out += indent + f.more() + "\n";
    }
    // The rows of these two have no help text, so they are named by hand here.
    return out + "  --help, --version\n";
}

}  // namespace

// A missing default folder is printed as "none", where DataFolder would throw, so the help can
// still be shown without one. The synopsis lines are written by hand: a new row in the table shows
// up under the options but not there.
std::string Usage() {
    const auto folder = engine::FilePrefsStore::DefaultFolder();
    const std::string data = folder ? folder->string() : "none";
    return "usage: smashway [options]\n"
           "       smashway --autoplay [--levels N] [--miss-rate P] [--seed S] [--speed X] [--profile DIR]\n"
           "       smashway --headless [--autoplay] [--levels N] [--seed S] [--profile DIR] [--json]\n"
           "                [--miss-rate P] [--fps F] [--hash-frames N] [--game-speed P]\n"
           "       smashway --screenshot FILE.png [--frames N] [--scene NAME] [--seed S]\n"
           "       smashway profile show|reset|restore [NAME] [--profile DIR]\n"
           "options:\n" +
           FlagHelp() + "data folder: " + data +
           "\n"
           "  ($XDG_DATA_HOME/smashway, else ~/.local/share/smashway; a relative one is ignored)\n"
           "  holds the profile (prefs.json) of the window and of `smashway profile`, and the\n"
           "  analytics buffer; --headless and --screenshot play on a fresh temporary profile instead;\n"
           "  one game at a time holds it\n"
           "exit status: 1 the help could not be written, 2 bad options, 3 broken content,\n"
           "  4 the data folder is held by another game, there is none, or its profile cannot be\n"
           "  read or was not saved\n";
}

// args starts after the program's name. On failure the result is empty and error says why; on
// success error is left untouched.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool headless = false;
    // Options that only do something in some modes, as given (checked once all are read).
    std::vector<std::string> botOnly;    // --levels, --miss-rate: the bot's
    std::vector<std::string> clockOnly;  // --fps: the virtual clock's
    std::size_t i = 0;
    // Only the first word can select this mode; "profile" anywhere later matches no flag and is
    // refused as an unknown option.
    if (!args.empty() && args[0] == "profile") {
        o.mode = Options::Mode::Profile;
        i = 1;
        if (i >= args.size() || (args[i] != "show" && args[i] != "reset" && args[i] != "restore")) {
            error = args.size() > 1 ? "unknown profile command '" + args[1] + "' (show, reset or restore)"
                                    : "profile needs a command: show, reset or restore";
            return std::nullopt;
        }
        o.subcommand.push_back(args[i]);
        // After show or reset, a further plain word is not consumed here, so the loop below
        // refuses it as unknown.
        ++i;
        // restore takes the name of what to bring back; without one it lists what is kept.
        if (o.subcommand.front() == "restore" && i < args.size() && !args[i].starts_with("--"))
            o.subcommand.push_back(args[i++]);
    }
    for (; i < args.size(); ++i) {
        // --flag=value is the same as --flag value.
        const std::size_t eq = args[i].starts_with("--") ? args[i].find('=') : std::string::npos;
        // For "--levels=3" eq is 8 and the name is "--levels". Without an '=' eq is npos and
        // substr keeps the whole word. Only the first '=' splits, so "--profile=/a=b" gives the
        // folder "/a=b".
        const std::string a = args[i].substr(0, eq);
        const Flag* f = nullptr;
        for (const Flag& each : kFlags)
            if (a == each.name) f = &each;
        if (!f || (o.mode == Options::Mode::Profile && !f->profile)) {
            error = (o.mode == Options::Mode::Profile ? "unknown option for profile: " : "unknown option: ") + a;
            return std::nullopt;
        }
        // Stays empty for a flag that takes no value.
        std::string v;
        if (eq != std::string::npos) {
            if (!f->arg) {
                error = a + " takes no value (given '" + args[i].substr(eq + 1) + "')";
                return std::nullopt;
            }
            v = args[i].substr(eq + 1);
            if (v.empty()) {
                error = a + "= needs a value after the '='";
                return std::nullopt;
            }
        } else if (f->arg) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The next word is taken whatever it begins with, and stepping i keeps the loop from
            // reading it again as a flag.
            v = args[++i];
        }
        // Only noted for now, because --autoplay may still follow, as in "--levels 3 --autoplay".
        if (f->reach == Reach::Bot) botOnly.push_back(a);
        if (f->reach == Reach::Clock) clockOnly.push_back(a);
        Reading r{o, error, a, headless};
        // apply has already set error by the time it returns false.
        if (!f->apply(r, v)) return std::nullopt;
    }
    // Applied only if no other mode was chosen, so --headless beside --screenshot leaves a
    // screenshot in either order.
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
