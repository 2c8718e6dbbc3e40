#include "engine/StoreText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/PrefsStore.h"

namespace {

// What a JSON reader makes of a whole store: the values the store read before its own reader.
std::map<std::string, std::string> AsJson(const std::string& text) {
    std::map<std::string, std::string> values;
    const engine::sorted_json j = engine::sorted_json::parse(text);
    for (auto it = j.begin(); it != j.end(); ++it) values.emplace(it.key(), it.value().get<std::string>());
    return values;
}

TEST(StoreText, ReadsEveryWholeStoreToTheValuesAJsonReaderGives) {
    std::string big = "{";
    for (int i = 0; i < 10000; ++i)
        big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"v" + std::to_string(i) + "\"";
    big += "}";
    const std::string texts[] = {
        "{}",
        " \t\r\n{ \t\r\n} \t\r\n",
        "\xEF\xBB\xBF{\"a\":\"1\"}",
        R"({"":"","a":"\"\\\/\b\f\n\r\t"})",
        R"({"u":"\u0000\u001f\u00e9\u20AC\uD83D\uDE00\uffff"})",
        "{\"raw\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\x7F\"}",
        R"({"_playerSave":"{\"playerCurrentLevel\":7}","_playerSave.unreadable":"x","_reduceFlashing":"1"})",
        R"({"b":"2","a":"1"})",
        big,
    };
    for (const std::string& text : texts) {
        const engine::StoreReading read = engine::ReadStoreText(text);
        EXPECT_TRUE(read.Whole()) << read.problem << " in " << text.substr(0, 80);
        EXPECT_EQ(read.values, AsJson(text)) << text.substr(0, 80);
    }
}

TEST(StoreText, StopsAtTheDamageAndSaysWhereAndWhy) {
    const struct {
        std::string text;
        std::size_t keys;
        std::string problem;
    } cases[] = {
        {R"({"a":"1","b":2,"c":"3"})", 1, R"(value of "b" is not a string (byte 13))"},
        {R"({"a":"1","b":"2)", 1, "cut at byte 15"},
        {R"({"a":"1"} {)", 1, "bytes after the end of the store at byte 10"},
        {R"({"a":"1","a":"2","b":"3"})", 2, R"(a second "a" at byte 9 (the first is kept))"},
        {R"({"a":"\x"})", 0, "a bad escape at byte 6"},
        {R"({"a":"\u12G4"})", 0, R"(a bad \u escape at byte 10)"},
        {R"({"a":"\udc00"})", 0, "a lone surrogate at byte 6"},
        {R"({"a":"\ud800\u0041"})", 0, "a lone surrogate at byte 6"},
        {R"({"a" "1"})", 0, "expected ':' at byte 5"},
        {R"({"a":"1";"b":"2"})", 1, "expected ',' or '}' at byte 8"},
        {R"({"a":"1",})", 1, "expected a key at byte 9"},
        {"{\"a\":\"1\"}\xEF\xBB\xBF", 1, "bytes after the end of the store at byte 9"},
    };
    for (const auto& c : cases) {
        const engine::StoreReading read = engine::ReadStoreText(c.text);
        EXPECT_EQ(read.problem, c.problem) << c.text;
        EXPECT_EQ(read.values.size(), c.keys) << c.text;
    }
    // The first of a key twice is the one kept.
    EXPECT_EQ(engine::ReadStoreText(R"({"a":"1","a":"2"})").values.at("a"), "1");
}

// Copies kept aside stay the newest few within a byte budget; the oldest go first, by the
// time in their names whatever their kind, and the one just kept never goes.
TEST(KeptCopies, KeepTheNewestWithinTheBound) {
    engine::MemoryPrefsStore prefs;
    prefs.SetString("_playerSave", "the profile");
    prefs.SetString("_reduceFlashing", "1");
    const std::string family = "_playerSave.";
    std::vector<std::string> dropped;
    std::int64_t ticks = 134116992000000000;  // 2026-01-01 in 100 ns file-time ticks
    for (int i = 0; i < 20; ++i) {
        ticks += 600000000;  // a minute
        engine::PrefsStore::Kept kept;
        if (i % 3 == 2) {
            // A reset's copy, stamped in UTC: 2026-01-01 00:MM:30, between the ticks around it.
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "20260101T00%02d30Z", i + 1);
            kept = prefs.KeepCopy(family, "", family + "reset-" + stamp, "text " + std::to_string(i));
        } else {
            kept = prefs.KeepCopy(family, family + "unreadable", family + "unreadable." + std::to_string(ticks),
                                  "text " + std::to_string(i));
        }
        EXPECT_EQ(prefs.GetString(kept.key), "text " + std::to_string(i));
        dropped.insert(dropped.end(), kept.dropped.begin(), kept.dropped.end());
    }
    const std::vector<std::string> left = prefs.KeysStartingWith(family);
    ASSERT_EQ(left.size(), engine::PrefsStore::kKeptCopies);
    std::set<std::string> texts;
    for (const std::string& key : left) texts.insert(prefs.GetString(key));
    std::set<std::string> newest;
    for (int i = 12; i < 20; ++i) newest.insert("text " + std::to_string(i));
    EXPECT_EQ(texts, newest);
    ASSERT_EQ(dropped.size(), 12u);
    EXPECT_EQ(dropped[0], family + "unreadable") << "the copy with no time is the oldest";
    EXPECT_EQ(prefs.GetString("_playerSave"), "the profile");
    EXPECT_EQ(prefs.GetString("_reduceFlashing"), "1");

    // The same text again is not copied twice.
    const auto holding =
        std::find_if(left.begin(), left.end(), [&](auto& k) { return prefs.GetString(k) == "text 19"; });
    ASSERT_NE(holding, left.end());
    EXPECT_EQ(prefs.KeepCopy(family, "", family + "unreadable.1", "text 19").key, *holding);
    EXPECT_EQ(prefs.KeysStartingWith(family), left);

    // The byte budget: three copies of 300 KB fit, a fourth drops the oldest; one copy over
    // the whole budget is still kept, alone.
    engine::MemoryPrefsStore big;
    const std::string kb300(300 << 10, 'x');
    for (int i = 1; i <= 4; ++i)
        big.KeepCopy(family, "", family + "unreadable." + std::to_string(i), kb300 + std::to_string(i));
    EXPECT_EQ(big.KeysStartingWith(family),
              (std::vector<std::string>{family + "unreadable.2", family + "unreadable.3", family + "unreadable.4"}));
    const engine::PrefsStore::Kept huge = big.KeepCopy(family, "", family + "unreadable.5", std::string(2 << 20, 'y'));
    EXPECT_EQ(big.KeysStartingWith(family), std::vector<std::string>{huge.key});
    EXPECT_EQ(huge.dropped.size(), 3u);
}

TEST(KeptCopies, ALaterCopyOfOneMomentSortsLaterWhenOlderOnesAreGone) {
    engine::MemoryPrefsStore prefs;
    for (int i = 0; i < 12; ++i) prefs.KeepCopy("k.", "", "k.at.5", "text " + std::to_string(i));
    // Eight are left, the last of them "-12": no freed name of the moment was taken again.
    EXPECT_EQ(prefs.KeysStartingWith("k.").size(), 8u);
    EXPECT_EQ(prefs.GetString("k.at.5-12"), "text 11");
    EXPECT_FALSE(prefs.HasKey("k.at.5"));
}

}  // namespace
