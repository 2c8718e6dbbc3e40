// Damaged store files, one row each: what the game's start keeps of the keys, what it sets
// aside, and what `profile restore` then says of the file set aside. A store of three keys
// (sorted as the store writes them) is damaged at each key in turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/FilePrefsStore.h"

namespace fs = std::filesystem;

namespace {

struct Pair {
    std::string key, value, written;  // written: the pair as the file holds it
};
const std::vector<Pair> kStore = {
    {"_playerSave", R"({"playerCurrentLevel":7})", R"("_playerSave":"{\"playerCurrentLevel\":7}")"},
    {"_playerSave.unreadable", R"({"playerCurrentLevel":3})",
     R"("_playerSave.unreadable":"{\"playerCurrentLevel\":3}")"},
    {"_reduceFlashing", "1", R"("_reduceFlashing":"1")"},
};

// The store with the value of key i written as value (raw bytes), the others as they are.
std::string StoreWith(std::size_t i, const std::string& value) {
    std::string text = "{";
    for (std::size_t k = 0; k < kStore.size(); ++k) {
        if (k) text += ",";
        text += k == i ? "\"" + kStore[k].key + "\":" + value : kStore[k].written;
    }
    return text + "}";
}
std::string Whole() { return StoreWith(kStore.size(), ""); }

struct Row {
    std::string name;
    std::string text;
    std::size_t survive;  // how many of kStore's keys are read (they come first)
    bool setAside;        // the whole file is kept aside (and the keys read written back)
    std::string restore;  // what the listing says of the file set aside
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// What restore says of a file damaged after `read` keys with problem.
std::string Says(std::size_t read, const std::string& problem) {
    if (read == 0) return "(no profile before the damage (" + problem;
    return "(world 0 level 7; of the file, not read: " + problem;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    rows.push_back({"whole", Whole(), 3, false, ""});
    rows.push_back({"one_bom", "\xEF\xBB\xBF" + Whole(), 3, false, ""});
    rows.push_back({"spaces_everywhere", " \t\r\n" + Whole() + "\n ", 3, false, ""});

    // Every kind of value where a string should be, at every key.
    const std::pair<const char*, std::string> types[] = {
        {"number", "7"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"object", R"({"a":"b"})"},
        {"array", R"(["a"])"},
        {"huge_number", "1e99999"},
        {"odd_number", "-0.0e-0"},
        {"hex_number", "0x10"},
        {"deep", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (std::size_t i = 0; i < kStore.size(); ++i)
        for (const auto& [type, value] : types) {
            const std::string text = StoreWith(i, value);
            const std::size_t valueAt = text.find("\"" + kStore[i].key + "\":") + kStore[i].key.size() + 3;
            rows.push_back(
                {std::string(type) + "_at_" + std::to_string(i), text, i, true,
                 Says(i, "value of \"" + kStore[i].key + "\" is not a string (byte " + std::to_string(valueAt) + ")")});
        }

    // Cuts: in a key, before its value, in a value, between pairs, before the end.
    const std::string whole = Whole();
    const std::size_t second = whole.find(kStore[1].written), third = whole.find(kStore[2].written);
    const std::pair<const char*, std::size_t> cuts[] = {
        {"empty", 0},
        {"in_the_first_key", 5},
        {"in_the_profile", 20},
        {"after_the_profile", second - 1},
        {"in_the_second_key", second + 4},
        {"in_the_last_value", third + 19},
        {"before_the_end", whole.size() - 1},
    };
    for (const auto& [name, at] : cuts) {
        std::size_t read = 0;
        while (read < kStore.size() && whole.find(kStore[read].written) + kStore[read].written.size() <= at) ++read;
        rows.push_back({std::string("cut_") + name, whole.substr(0, at), read, true,
                        Says(read, "cut at byte " + std::to_string(at))});
    }

    // Bad UTF-8 in a value: an overlong '/', a lone continuation byte, an encoded surrogate,
    // a byte no UTF-8 has, a sequence cut by the closing quote; and an escaped lone surrogate.
    const std::pair<const char*, std::string> utf8[] = {
        {"overlong", "\xC0\xAF"},   {"continuation", "\x80"},     {"surrogate", "\xED\xA0\x80"},
        {"f5", "\xF5\x80\x80\x80"}, {"cut_sequence", "\xE2\x82"},
    };
    for (std::size_t i : {std::size_t{0}, std::size_t{2}})
        for (const auto& [name, bytes] : utf8) {
            const std::string text = StoreWith(i, "\"x" + bytes + "\"");
            const std::size_t at = text.find(bytes);
            rows.push_back({std::string("utf8_") + name + "_at_" + std::to_string(i), text, i, true,
                            Says(i, "not valid UTF-8 at byte " + std::to_string(at))});
        }
    {
        const std::string text = StoreWith(2, R"("\ud800x")");
        rows.push_back({"lone_surrogate_escape", text, 2, true,
                        Says(2, "a lone surrogate at byte " + std::to_string(text.find("\\ud800")))});
        const std::string raw = StoreWith(2, "\"a\nb\"");
        rows.push_back(
            {"raw_line_break", raw, 2, true, Says(2, "a control character at byte " + std::to_string(raw.find('\n')))});
    }

    // Byte order marks: a second one is passed over, one between pairs is damage, half of one
    // is no store.
    const std::string bom = "\xEF\xBB\xBF";
    rows.push_back({"two_boms", bom + bom + whole, 3, true, Says(3, "a second byte order mark at byte 3")});
    {
        std::string text = whole;
        text.insert(second, bom);
        rows.push_back(
            {"bom_between_pairs", text, 1, true, Says(1, "expected a key at byte " + std::to_string(second))});
    }
    rows.push_back({"half_a_bom", "\xEF\xBB" + whole, 0, true, Says(0, "not a JSON object (byte 0)")});

    // Bytes after the end, and two stores one after the other.
    rows.push_back({"trailing_bytes", whole + "xyz", 3, true,
                    Says(3, "bytes after the end of the store at byte " + std::to_string(whole.size()))});
    rows.push_back({"two_stores", whole + bom + whole, 3, true,
                    Says(3, "bytes after the end of the store at byte " + std::to_string(whole.size()))});

    // Not an object at all.
    rows.push_back({"array", "[" + whole + "]", 0, true, Says(0, "not a JSON object (byte 0)")});
    rows.push_back({"string", "\"" + whole + "\"", 0, true, Says(0, "not a JSON object (byte 0)")});
    rows.push_back({"only_spaces", "  \n", 0, true, Says(0, "cut at byte 3")});

    // A key twice: the first one is kept, the second one is only in the file set aside.
    {
        const std::string text = "{" + kStore[0].written + R"(,"_playerSave":"garbage",)" + kStore[1].written + "," +
                                 kStore[2].written + "}";
        rows.push_back({"profile_twice_good_first", text, 3, true,
                        Says(3, "a second \"_playerSave\" at byte " + std::to_string(kStore[0].written.size() + 2) +
                                    " (the first is kept)")});
    }
    return rows;
}

class PrefsTable : public ::testing::TestWithParam<Row> {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("smashway-prefs-table-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::path file = dir / "prefs.json";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_P(PrefsTable, KeepsTheKeysBeforeTheDamageAndTheWholeFileAside) {
    const Row& row = GetParam();
    std::ofstream(file, std::ios::binary) << row.text;
    std::map<std::string, std::string> expected;
    for (std::size_t k = 0; k < row.survive; ++k) expected[kStore[k].key] = kStore[k].value;

    testing::internal::CaptureStderr();
    {
        engine::FilePrefsStore store(file);
        EXPECT_EQ(store.values(), expected);
        EXPECT_EQ(store.setAside().empty(), !row.setAside);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::vector<fs::path> aside = engine::FilePrefsStore::AsideFiles(file);
    if (!row.setAside) {
        EXPECT_TRUE(aside.empty());
        EXPECT_EQ(Read(file), row.text) << "a whole store is left as it is";
        EXPECT_EQ(err, "");
        return;
    }
    ASSERT_EQ(aside.size(), 1u) << err;
    EXPECT_EQ(Read(aside[0]), row.text) << "the file set aside is the whole file";
    EXPECT_NE(err.find("kept the whole file as"), std::string::npos) << err;
    // The keys read are in the store file again, before any save.
    EXPECT_EQ(fs::exists(file), row.survive > 0);
    if (row.survive > 0) {
        engine::FilePrefsStore again(file, engine::FilePrefsStore::Access::ReadOnly);
        EXPECT_EQ(again.values(), expected);
    }

    app::Options opts;
    opts.mode = app::Options::Mode::Profile;
    opts.profileDir = dir.string();
    opts.subcommand = {"restore"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunProfileCommand(opts), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = aside[0].filename().string() + "  " + row.restore;
    EXPECT_NE(out.find(line), std::string::npos) << "expected the line\n" << line << "\nin\n" << out;

    // What it read of the profile comes back; a file with no profile before its damage is refused.
    opts.subcommand = {"restore", aside[0].filename().string()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = app::RunProfileCommand(opts);
    const std::string restoreOut = testing::internal::GetCapturedStdout();
    const std::string restoreErr = testing::internal::GetCapturedStderr();
    if (row.survive == 0) {
        EXPECT_EQ(rc, 2) << restoreOut;
        EXPECT_NE(restoreErr.find("cannot restore " + aside[0].filename().string() + ": no profile before the damage"),
                  std::string::npos)
            << restoreErr;
    } else {
        EXPECT_EQ(rc, 0) << restoreErr;
        EXPECT_NE(restoreOut.find("restored " + aside[0].filename().string() + " as the profile " + row.restore),
                  std::string::npos)
            << restoreOut;
        engine::FilePrefsStore after(file, engine::FilePrefsStore::Access::ReadOnly);
        EXPECT_EQ(after.GetString(kStore[0].key), kStore[0].value);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PrefsTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// Every cut of a whole store keeps exactly the pairs that end before it.
TEST(PrefsCuts, EveryCutKeepsThePairsThatEndBeforeIt) {
    const fs::path dir = fs::temp_directory_path() / ("smashway-prefs-cuts-" + std::to_string(::getpid()));
    const fs::path file = dir / "prefs.json";
    const std::string whole = Whole();
    std::vector<std::size_t> ends;  // the byte after each pair's closing quote
    for (const Pair& p : kStore) ends.push_back(whole.find(p.written) + p.written.size());
    for (std::size_t at = 0; at < whole.size(); ++at) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(file, std::ios::binary) << whole.substr(0, at);
        std::map<std::string, std::string> expected;
        for (std::size_t k = 0; k < kStore.size(); ++k)
            if (ends[k] <= at) expected[kStore[k].key] = kStore[k].value;
        testing::internal::CaptureStderr();
        engine::FilePrefsStore store(file);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.values(), expected) << "cut at " << at;
        EXPECT_EQ(engine::FilePrefsStore::AsideFiles(file).size(), 1u) << "cut at " << at;
    }
    fs::remove_all(dir);
}

}  // namespace
