// The command line: which combinations it takes and which it refuses, because an option
// would do nothing there.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/FilePrefsStore.h"

namespace {

using Mode = app::Options::Mode;

// Rows are brace-initialised in this field order, so moving a field or putting a new one in the
// middle means editing the whole table.
struct Line {
    std::vector<std::string> args;
    bool accepted;
    // Refused rows fill it in only to reach the next field; the loop never compares it for them.
    Mode mode;              // when accepted
    // Matched as a substring, so a row may give just the start of a message. A refused row must
    // not leave it empty: an empty string is found in any text, and the check would pass whatever
    // the parser said.
    std::string complaint;  // a part of the message when refused
};

// Makes a label for failure messages. An empty argument shows up only as a doubled space.
std::string Joined(const std::vector<std::string>& args) {
    std::ostringstream os;
    for (const auto& a : args) os << a << ' ';
    return os.str();
}

// Walks one table through ParseOptions and checks either the mode or the complaint. Some accepted
// rows put a flag before the one it depends on, as in --levels 5 --autoplay --headless, so a
// combination can be judged only once the whole line is read.
TEST(Options, TakesWhatDoesSomethingAndRefusesWhatWouldNot) {
    // Where two complaints could apply, the row fixes which one wins: --levels 0 without
    // --autoplay must be refused for its value, not for the absent bot.
    const Line lines[] = {
        // The window, with or without the bot.
        {{}, true, Mode::Window, ""},
        {{"--speed", "2"}, true, Mode::Window, ""},
        {{"--autoplay"}, true, Mode::Window, ""},
        {{"--autoplay", "--levels", "3"}, true, Mode::Window, ""},
        {{"--autoplay", "--miss-rate", "0.5", "--speed", "4"}, true, Mode::Window, ""},
        {{"--levels", "3"}, false, Mode::Window, "--levels is for the bot: add --autoplay"},
        {{"--miss-rate", "0.5"}, false, Mode::Window, "--miss-rate is for the bot: add --autoplay"},
        {{"--fps", "30"}, false, Mode::Window, "--fps sets the virtual clock of --headless"},
        {{"--autoplay", "--fps", "30"}, false, Mode::Window, "--fps sets the virtual clock of --headless"},
        {{"--speed", "2", "--levels", "3"}, false, Mode::Window, "--levels is for the bot"},
        // Headless.
        {{"--headless"}, true, Mode::Headless, ""},
        {{"--headless", "--fps", "30"}, true, Mode::Headless, ""},
        {{"--headless", "--autoplay", "--levels", "5", "--miss-rate", "0.2", "--fps", "120"}, true, Mode::Headless, ""},
        {{"--levels", "5", "--autoplay", "--headless"}, true, Mode::Headless, ""},
        {{"--headless", "--autoplay", "--hash-frames", "600", "--fps", "30"}, true, Mode::Headless, ""},
        {{"--headless", "--levels", "5"}, false, Mode::Headless, "--levels is for the bot: add --autoplay"},
        {{"--headless", "--miss-rate", "0.5"}, false, Mode::Headless, "--miss-rate is for the bot"},
        {{"--headless", "--autoplay", "--game-speed", "70"}, true, Mode::Headless, ""},
        {{"--game-speed", "85"}, true, Mode::Window, ""},
        {{"--headless", "--game-speed", "50"},
         false,
         Mode::Headless,
         "bad value for --game-speed: '50' (100, 85 or 70)"},
        // Screenshots play on the virtual clock with the bot: they take all three.
        {{"--screenshot", "a.png", "--levels", "21", "--fps", "30", "--miss-rate", "0.1"}, true, Mode::Screenshot, ""},
        {{"--screenshot", "a.png", "--scene", "reveal"}, true, Mode::Screenshot, ""},
        {{"--screenshot", "a.png", "--scene", "lobby"},
         false,
         Mode::Screenshot,
         "bad value for --scene: 'lobby' (menu, run, pause, leave, result,"},
        // Help and the profile command.
        {{"--help"}, true, Mode::Help, ""},
        {{"--levels", "3", "--help"}, true, Mode::Help, ""},
        {{"profile", "show", "--profile", "/tmp/x"}, true, Mode::Profile, ""},
        {{"profile", "show", "--levels", "3"}, false, Mode::Profile, "unknown option for profile: --levels"},
        {{"profile", "restore"}, true, Mode::Profile, ""},
        {{"profile", "restore", "_playerSave.unreadable", "--profile", "/tmp/x"}, true, Mode::Profile, ""},
        {{"profile", "restore", "a", "b"}, false, Mode::Profile, "unknown option for profile: b"},
        {{"profile", "show", "x"}, false, Mode::Profile, "unknown option for profile: x"},
        {{"profile", "fix"}, false, Mode::Profile, "unknown profile command 'fix' (show, reset or restore)"},
        // An empty folder would mean the folder the game was started from.
        {{"profile", "show", "--profile", ""}, false, Mode::Profile, "--profile needs a folder, not an empty name"},
        {{"--headless", "--profile", ""}, false, Mode::Headless, "--profile needs a folder, not an empty name"},
        // Values are still checked first.
        {{"--levels", "0"}, false, Mode::Window, "bad value for --levels"},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(Joined(l.args));
        // Fresh for each row, so a message from a refused row cannot spoil the empty-error check
        // of the next accepted one.
        std::string error;
        const auto o = app::ParseOptions(l.args, error);
        // An assertion that stops the test, because the accepted branch dereferences o. The
        // parser's message is printed to show why a good line was refused.
        ASSERT_EQ(o.has_value(), l.accepted) << error;
        if (l.accepted) {
            EXPECT_EQ(o->mode, l.mode);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(l.complaint), std::string::npos) << error;
        }
    }
}

// The table above compares only the mode; here the parsed values themselves are checked.
TEST(Options, AutoplayWithoutHeadlessPlaysInTheWindow) {
    std::string error;
    const auto o = app::ParseOptions({"--autoplay", "--levels", "4", "--miss-rate", "0.25"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, Mode::Window);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->levels, 4);
    EXPECT_FLOAT_EQ(o->missRate, 0.25f);
}

// Every flag that takes a value, in both forms, beside what it needs to count.
TEST(Options, FlagEqualsValueIsTheSameAsFlagThenValue) {
    // The flags in `before` go ahead of the tested one in both spellings, since --levels alone,
    // for example, would be refused without --autoplay.
    struct Case {
        std::vector<std::string> before;
        std::string flag, value;
    };
    // In a row with nothing in `before`, the value must differ from the default, or the last check
    // of the loop fails.
    const Case cases[] = {
        {{"--autoplay"}, "--levels", "3"},
        {{}, "--seed", "42"},
        {{}, "--profile", "/tmp/a=b"},  // only the first '=' splits
        {{"--autoplay"}, "--miss-rate", "0.5"},
        {{"--headless"}, "--fps", "30"},
        {{"--headless"}, "--hash-frames", "10"},
        {{}, "--speed", "2"},
        {{}, "--game-speed", "85"},
        {{}, "--screenshot", "shot.png"},
        {{"--screenshot", "x.png"}, "--frames", "5"},
        {{"--screenshot", "x.png"}, "--scene", "menu"},
        {{"--screenshot", "x.png"}, "--size", "100x200"},
        {{}, "--assets", "content"},
    };
    for (const Case& c : cases) {
        // Both lines grow from the same prefix: the first row gives --autoplay --levels 3 and
        // --autoplay --levels=3.
        std::vector<std::string> spaced = c.before, joined = c.before;
        spaced.insert(spaced.end(), {c.flag, c.value});
        joined.push_back(c.flag + "=" + c.value);
        std::string e1, e2;
        const auto a = app::ParseOptions(spaced, e1), b = app::ParseOptions(joined, e2);
        // Both results are dereferenced below, so both must hold a value; each parse has its own
        // error string so the message shows what either one said.
        ASSERT_TRUE(a && b) << Joined(joined) << ": " << e1 << e2;
        EXPECT_EQ(*a, *b) << Joined(joined);
        // Equality alone would also hold if both spellings were accepted and ignored, so the
        // result is compared with untouched defaults too.
        EXPECT_NE(*a, app::Options{}) << Joined(joined) << " changed nothing";
    }
}

// The kind of flag is decided before the value is looked at: --json= has an empty value, yet the
// complaint is that it takes none, while --levels= is told that it needs one.
TEST(Options, FlagEqualsRefusesAnEmptyValueAndAValueForAFlagThatTakesNone) {
    const std::pair<std::vector<std::string>, std::string> lines[] = {
        {{"--profile="}, "--profile= needs a value"},
        {{"--screenshot="}, "--screenshot= needs a value"},
        {{"--autoplay", "--levels="}, "--levels= needs a value"},
        {{"--headless=1"}, "--headless takes no value (given '1')"},
        {{"--json="}, "--json takes no value"},
        {{"--help=yes"}, "--help takes no value"},
        {{"profile", "show", "--profile="}, "--profile= needs a value"},
        {{"--bogus=1"}, "unknown option: --bogus"},
    };
    for (const auto& [args, complaint] : lines) {
        std::string error;
        // The result is never dereferenced here, so a wrong acceptance is recorded and the
        // remaining rows still run.
        EXPECT_FALSE(app::ParseOptions(args, error)) << Joined(args);
        EXPECT_NE(error.find(complaint), std::string::npos) << Joined(args) << ": " << error;
    }
}

TEST(Options, HelpNamesTheDataFolderAndTheThrowawayHeadlessProfile) {
    const std::string usage = app::Usage();
    // May hold no folder, in which case the help has to say "none".
    const auto folder = engine::FilePrefsStore::DefaultFolder();
    // The closing newline is part of the match, so a longer path that merely begins with this
    // folder does not pass.
    EXPECT_NE(usage.find("data folder: " + (folder ? folder->string() : "none") + "\n"), std::string::npos) << usage;
    // The line break and indent are matched literally, so rewrapping this part of the help text
    // means changing this string as well.
    EXPECT_NE(usage.find("fresh\n                    temporary profile removed at the end"), std::string::npos)
        << usage;
}

}  // namespace
