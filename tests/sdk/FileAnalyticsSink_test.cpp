/*
 * Checks a sink that buffers game events and writes them to disk as one JSON object per line. Each
 * test reports events into a folder of its own, then reads the file back and compares it with the
 * sink's buffered and dropped counts. Plain tests cover when the buffer is flushed, escaping and a
 * path that cannot be written; the capped fixture covers the pair of files that share a size
 * limit. The folder object is declared before the sink, so the sink's destructor can still write
 * before the folder is removed.
 */
#include "sdk/FileAnalyticsSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    // Needs a running test, because the folder is named after it. Clears what an earlier run left
    // under the same name but does not create the folder: the tests that plant files make it
    // themselves, the others leave it to the sink.
    TempDir() {
        path = fs::temp_directory_path() /
               ("smashway-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A missing file gives an empty list. A line that is not whole JSON makes parse throw, which fails
// the test, so reading a file this way also checks its form. The ordered type keeps keys as
// written.
std::vector<nlohmann::ordered_json> ReadLines(const fs::path& p) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

TEST(FileAnalyticsSink, BuffersUntilSendAndAppendsJsonLinesInOrder) {
    TempDir dir;
    const fs::path file = dir.path / "nested" / "analytics.jsonl";
    {
        // Room for 8 events, so the two below stay in memory until the explicit send.
        sdk::FileAnalyticsSink sink(file, 8);
        sink.ReportEvent("level_start",
                         {{"level_number", std::string("27")}, {"level_name", std::string("Mining_27")}});
        sink.ReportEvent("video_ads_watch", {{"result", std::string("watched")}, {"connection", false}});
        EXPECT_FALSE(fs::exists(file));  // still buffered
        EXPECT_EQ(sink.buffered(), 2u);
        sink.SendEventsBuffer();
        EXPECT_EQ(sink.buffered(), 0u);
        const auto lines = ReadLines(file);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["event"], "level_start");
        // Compared as text to pin both the order of the keys and that "27" stays a string, not a
        // number.
        EXPECT_EQ(lines[0]["params"].dump(), R"({"level_number":"27","level_name":"Mining_27"})");
        EXPECT_EQ(lines[1]["params"]["connection"], false);
        EXPECT_TRUE(lines[1]["time"].is_number_integer());
        // Left in the buffer on purpose: only the end of this scope can write it. Its empty
        // parameters must still come out as an object, not null.
        sink.ReportEvent("rate_us", {});
    }
    // Destruction writes what was left, after the earlier lines.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["event"], "rate_us");
    EXPECT_TRUE(lines[2]["params"].is_object());

    // A new sink on the same file appends.
    {
        sdk::FileAnalyticsSink again(file);
        again.ReportEvent("skin_unlock", {});
    }
    EXPECT_EQ(ReadLines(file).size(), 4u);
}

TEST(FileAnalyticsSink, AFullBufferIsWrittenWithoutBeingAsked) {
    TempDir dir;
    const fs::path file = dir.path / "a.jsonl";
    sdk::FileAnalyticsSink sink(file, 3);
    sink.ReportEvent("a", {});
    sink.ReportEvent("b", {});
    EXPECT_FALSE(fs::exists(file));
    // The third event reaches the limit of 3 and must write all three, itself included.
    sink.ReportEvent("c", {});
    EXPECT_EQ(ReadLines(file).size(), 3u);
    EXPECT_EQ(sink.buffered(), 0u);
}

TEST(FileAnalyticsSink, TextThatNeedsEscapingStaysOneValidLine) {
    TempDir dir;
    const fs::path file = dir.path / "a.jsonl";
    sdk::FileAnalyticsSink sink(file);
    // A raw newline would split the record in two, and the JSON library's default dump throws on
    // the byte 0xff, which is not valid UTF-8.
    const std::string tricky = "line\nbreak \"quote\" \\ and bad utf8 \xff";
    sink.ReportEvent("weird\nname", {{"k\"ey", tricky}});
    sink.SendEventsBuffer();
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "weird\nname");
    // Compares only the 10 characters up to "break"; what replaces the bad byte is left open.
    EXPECT_EQ(lines[0]["params"]["k\"ey"].get<std::string>().substr(0, 10), "line\nbreak");
}

TEST(FileAnalyticsSink, AnUnwritablePlaceNeverFailsTowardsTheGameAndKeepsABoundedBuffer) {
    TempDir dir;
    fs::create_directories(dir.path);
    const fs::path blocker = dir.path / "not-a-folder";
    std::ofstream(blocker) << "x";
    // The parent is a regular file, so no folder or file can be made under it, whatever rights the
    // user running the test has.
    sdk::FileAnalyticsSink sink(blocker / "analytics.jsonl", 4);
    for (int i = 0; i < 3000; ++i) EXPECT_NO_THROW(sink.ReportEvent("level_start", {{"i", std::to_string(i)}})) << i;
    EXPECT_NO_THROW(sink.SendEventsBuffer());
    EXPECT_LE(sink.buffered(), 1024u);
    // Each event is either still held or counted as lost. With at most 1024 held, at least 1976 of
    // the 3000 must be counted.
    EXPECT_EQ(sink.buffered() + sink.dropped(), 3000u);
}

// A capped sink: the file takes turns with an older one, each within the cap; the older then
// the newer hold the newest lines in order, at least the newest that fit the cap.
class CappedSink : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it.
    TempDir dir;
    fs::path file = dir.path / "analytics.jsonl";
    fs::path older = file.string() + ".1";
    static constexpr std::size_t kCap = 600;

    // Binary, so the length is the size on disk that the cap limits. A missing file reads as
    // empty.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The "i" of every line, older file first, checking each file is within the cap and ends
    // with a whole line.
    std::vector<int> Numbers() {
        std::vector<int> out;
        for (const fs::path& p : {older, file}) {
            const std::string text = Read(p);
            EXPECT_LE(text.size(), kCap) << p;
            EXPECT_TRUE(text.empty() || text.back() == '\n') << p;
            for (const auto& line : ReadLines(p)) out.push_back(std::stoi(line["params"]["i"].get<std::string>()));
        }
        return out;
    }
    // Bytes one line takes, its newline included. This matches the file only while the sink's own
    // times have as many digits as the one given here.
    static std::size_t LineSize(int i) {
        return sdk::FileAnalyticsSink::FormatLine("level_start", {{"i", std::to_string(i)}}, 1700000000000).size() + 1;
    }
    // What the files must hold after first..last were written: a run that ends at last, in
    // order, and holds at least the newest lines that fit the cap.
    static void ExpectNewest(const std::vector<int>& kept, int first, int last) {
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), last);
        // Steps of exactly one show that no line was lost or doubled where one file hands over to
        // the other.
        for (std::size_t k = 1; k < kept.size(); ++k) ASSERT_EQ(kept[k], kept[k - 1] + 1) << "at " << k;
        // Walks back from the newest line while the total stays within the cap. If lines took 100
        // bytes and last were 39, six would fit and oldestFitting would end at 34; the kept run
        // may start earlier, but not later.
        std::size_t fitting = 0;
        int oldestFitting = last + 1;
        while (oldestFitting > first && fitting + LineSize(oldestFitting - 1) <= kCap)
            fitting += LineSize(--oldestFitting);
        EXPECT_LE(kept.front(), oldestFitting);
        EXPECT_GE(kept.front(), first);
    }
};

TEST_F(CappedSink, EventByEventTheFilesTakeTurnsAndKeepTheNewest) {
    sdk::FileAnalyticsSink sink(file, 1, kCap);
    EXPECT_EQ(sink.olderPath(), older);
    for (int i = 0; i < 40; ++i) {
        sink.ReportEvent("level_start", {{"i", std::to_string(i)}});
        ExpectNewest(Numbers(), 0, i);
        // A failed ASSERT in ExpectNewest leaves only that function, so the loop has to stop
        // itself.
        if (HasFatalFailure()) FAIL() << "after event " << i;
    }
    EXPECT_TRUE(fs::exists(older));
    EXPECT_EQ(sink.dropped(), 0u);
}

TEST_F(CappedSink, ABatchLargerThanTheCapAndAnOldUncappedFileAreCutToTheNewest) {
    {
        sdk::FileAnalyticsSink uncapped(file, 100);
        for (int i = 0; i < 30; ++i) uncapped.ReportEvent("level_start", {{"i", std::to_string(i)}});
    }
    // Without an oversized file to start from, the rest would not test the cutting.
    ASSERT_GT(Read(file).size(), kCap);
    // A buffer of 100 holds all 30 events back, so they reach the capped files as a single batch.
    sdk::FileAnalyticsSink sink(file, 100, kCap);
    for (int i = 30; i < 60; ++i) sink.ReportEvent("level_start", {{"i", std::to_string(i)}});
    sink.SendEventsBuffer();
    ExpectNewest(Numbers(), 0, 59);
    EXPECT_TRUE(engine::AtomicLeftovers(older).empty());
}

TEST_F(CappedSink, ALineCutShortByAKillStaysApartFromTheNext) {
    fs::create_directories(dir.path);
    std::ofstream(file, std::ios::binary)
        << sdk::FileAnalyticsSink::FormatLine("level_start", {{"i", "7"}}, 1) << "\n{\"event\":\"lev";
    {
        sdk::FileAnalyticsSink sink(file, 1, kCap);
        sink.ReportEvent("level_start", {{"i", "8"}});
    }
    // Read raw, since the cut line would make ReadLines throw. The sink has to end that line
    // first; otherwise the new event would be glued to it and lost as well.
    const std::string text = Read(file);
    EXPECT_NE(text.find("{\"event\":\"lev\n{"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(CappedSink, ALineLongerThanTheCapIsCountedAsLostAndTheFileKept) {
    sdk::FileAnalyticsSink sink(file, 1, kCap);
    sink.ReportEvent("level_start", {{"i", "1"}});
    // The padding alone is as long as the cap, so the line cannot fit even in an empty file.
    sink.ReportEvent("level_start", {{"i", "2"}, {"padding", std::string(kCap, 'x')}});
    EXPECT_EQ(Numbers(), std::vector<int>{1});
    EXPECT_EQ(sink.dropped(), 1u);
    // The line is given up, not kept for another try that could not succeed either.
    EXPECT_EQ(sink.buffered(), 0u);
}

TEST_F(CappedSink, ARewriteCutShortIsNeverRead) {
    fs::create_directories(dir.path);
    std::ofstream(file) << sdk::FileAnalyticsSink::FormatLine("level_start", {{"i", "7"}}, 1) << "\n";
    std::ofstream(file.string() + ".tmp-999999-1") << "{\"event\":\"lev";
    sdk::FileAnalyticsSink sink(file, 1, kCap);
    // Checked before any event is reported, so opening the sink must be enough to clear the
    // partial file.
    EXPECT_TRUE(engine::AtomicLeftovers(file).empty());
    sink.ReportEvent("level_start", {{"i", "8"}});
    EXPECT_EQ(Numbers(), (std::vector<int>{7, 8}));
    // Two short lines fit within the cap, so the files had no reason to take turns.
    EXPECT_FALSE(fs::exists(older));
}

}  // namespace
