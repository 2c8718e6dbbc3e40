/*
 * Drives the analytics sink through real files in a temporary folder and reads the result back as
 * JSON, one object per line. The first tests cover when events leave the memory buffer (on
 * request, when it is full, on destruction) and what happens when they can't be written. The
 * CappedSink tests add a size limit and compare the file with a separate calculation of which
 * lines should have survived.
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

// Gives each test its own path and clears it before and after, so leftovers of an aborted run
// don't count. It doesn't create the folder: tests that put files there themselves do so first. It
// needs a running test, whose name goes into the path.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("smashway-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A missing file reads as no lines, while a broken line makes parse throw and so fails the test.
// ordered_json keeps the keys in file order, which lets a test compare a dump as text.
std::vector<nlohmann::ordered_json> ReadLines(const fs::path& p) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// The buffer takes 8 events, so two stay in memory until the explicit send. The third is left for
// the destructor, which is why the sink lives in an inner scope.
TEST(FileAnalyticsSink, BuffersUntilSendAndAppendsJsonLinesInOrder) {
    TempDir dir;
    // Neither folder exists yet, so the sink has to create both.
    const fs::path file = dir.path / "nested" / "analytics.jsonl";
    {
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
        EXPECT_EQ(lines[0]["params"].dump(), R"({"level_number":"27","level_name":"Mining_27"})");
        EXPECT_EQ(lines[1]["params"]["connection"], false);
        EXPECT_TRUE(lines[1]["time"].is_number_integer());
        sink.ReportEvent("rate_us", {});
    }
    // Destruction writes what was left, after the earlier lines.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["event"], "rate_us");
    // An event without parameters still carries an object, not null.
    EXPECT_TRUE(lines[2]["params"].is_object());

    // A new sink on the same file appends.
    {
        sdk::FileAnalyticsSink again(file);
        again.ReportEvent("skin_unlock", {});
    }
    EXPECT_EQ(ReadLines(file).size(), 4u);
}

// With room for 3, the third event itself triggers the write, and all three reach the file.
TEST(FileAnalyticsSink, AFullBufferIsWrittenWithoutBeingAsked) {
    TempDir dir;
    const fs::path file = dir.path / "a.jsonl";
    sdk::FileAnalyticsSink sink(file, 3);
    sink.ReportEvent("a", {});
    sink.ReportEvent("b", {});
    EXPECT_FALSE(fs::exists(file));
    sink.ReportEvent("c", {});
    EXPECT_EQ(ReadLines(file).size(), 3u);
    EXPECT_EQ(sink.buffered(), 0u);
}

TEST(FileAnalyticsSink, TextThatNeedsEscapingStaysOneValidLine) {
    TempDir dir;
    const fs::path file = dir.path / "a.jsonl";
    sdk::FileAnalyticsSink sink(file);
    // A raw newline would split the record in two, and \xff is not valid UTF-8, which nlohmann's
    // dump rejects by default.
    const std::string tricky = "line\nbreak \"quote\" \\ and bad utf8 \xff";
    sink.ReportEvent("weird\nname", {{"k\"ey", tricky}});
    sink.SendEventsBuffer();
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "weird\nname");
    // Compares just the 10 bytes of "line", the newline and "break", leaving open what the invalid
    // byte turns into.
    EXPECT_EQ(lines[0]["params"]["k\"ey"].get<std::string>().substr(0, 10), "line\nbreak");
}

// Each event must end up either buffered or counted as dropped: with 1024 still held after 3000
// reports, dropped has to be 1976.
TEST(FileAnalyticsSink, AnUnwritablePlaceNeverFailsTowardsTheGameAndKeepsABoundedBuffer) {
    TempDir dir;
    fs::create_directories(dir.path);
    // A regular file in the place of a folder makes the path impossible to create, whatever rights
    // the test runs with.
    const fs::path blocker = dir.path / "not-a-folder";
    std::ofstream(blocker) << "x";
    sdk::FileAnalyticsSink sink(blocker / "analytics.jsonl", 4);
    for (int i = 0; i < 3000; ++i) EXPECT_NO_THROW(sink.ReportEvent("level_start", {{"i", std::to_string(i)}})) << i;
    EXPECT_NO_THROW(sink.SendEventsBuffer());
    EXPECT_LE(sink.buffered(), 1024u);
    EXPECT_EQ(sink.buffered() + sink.dropped(), 3000u);
}

// The browser's sink: the file keeps the newest whole lines within the cap.
class CappedSink : public ::testing::Test {
protected:
    TempDir dir;
    // Uses dir.path in its initializer, so dir has to be declared before it.
    fs::path file = dir.path / "analytics.jsonl";
    static constexpr std::size_t kCap = 600;

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The "i" of every line, checking each is whole and the file within the cap.
    std::vector<int> Numbers() {
        const std::string text = Read(file);
        EXPECT_LE(text.size(), kCap);
        EXPECT_TRUE(text.empty() || text.back() == '\n');
        std::vector<int> out;
        for (const auto& line : ReadLines(file)) out.push_back(std::stoi(line["params"]["i"].get<std::string>()));
        return out;
    }
    static std::size_t LineSize(int i) {
        // Adds 1 for the newline. The fixed time has 13 digits, like a current time in
        // milliseconds, so the length matches that of lines stamped by the real clock.
        return sdk::FileAnalyticsSink::FormatLine("level_start", {{"i", std::to_string(i)}}, 1700000000000).size() + 1;
    }
    // The numbers the file must hold after first..last were written: the newest that fit.
    static std::vector<int> NewestFitting(int first, int last) {
        std::vector<int> out;
        std::size_t used = 0;
        // Walks back from the newest and stops at the first line that doesn't fit, so the result
        // has no gaps; a line that fills the cap exactly still counts.
        for (int i = last; i >= first && used + LineSize(i) <= kCap; --i) {
            used += LineSize(i);
            out.insert(out.begin(), i);
        }
        return out;
    }
};

TEST_F(CappedSink, EventByEventTheOldestLinesGo) {
    // A buffer of 1 writes on each report, so the file can be checked after every event.
    sdk::FileAnalyticsSink sink(file, 1, kCap);
    for (int i = 0; i < 40; ++i) {
        sink.ReportEvent("level_start", {{"i", std::to_string(i)}});
        ASSERT_EQ(Numbers(), NewestFitting(0, i)) << "after event " << i;
    }
    // Old lines trimmed from the file were written once and don't count as dropped.
    EXPECT_EQ(sink.dropped(), 0u);
}

TEST_F(CappedSink, ABatchLargerThanTheCapAndAnOldUncappedFileAreCutToTheNewest) {
    {
        sdk::FileAnalyticsSink uncapped(file, 100);
        for (int i = 0; i < 30; ++i) uncapped.ReportEvent("level_start", {{"i", std::to_string(i)}});
    }
    ASSERT_GT(Read(file).size(), kCap);
    sdk::FileAnalyticsSink sink(file, 100, kCap);
    // These 30 events stay below the buffer size of 100, so they go out as one batch, on top of a
    // file already over the cap.
    for (int i = 30; i < 60; ++i) sink.ReportEvent("level_start", {{"i", std::to_string(i)}});
    sink.SendEventsBuffer();
    EXPECT_EQ(Numbers(), NewestFitting(0, 59));
    EXPECT_TRUE(engine::AtomicLeftovers(file).empty());
}

TEST_F(CappedSink, ALineLongerThanTheCapIsCountedAsLostAndTheFileKept) {
    sdk::FileAnalyticsSink sink(file, 1, kCap);
    sink.ReportEvent("level_start", {{"i", "1"}});
    // The padding alone is 600 bytes, so no amount of trimming could make this line fit.
    sink.ReportEvent("level_start", {{"i", "2"}, {"padding", std::string(kCap, 'x')}});
    EXPECT_EQ(Numbers(), std::vector<int>{1});
    EXPECT_EQ(sink.dropped(), 1u);
    EXPECT_EQ(sink.buffered(), 0u);
}

TEST_F(CappedSink, ARewriteCutShortIsNeverRead) {
    fs::create_directories(dir.path);
    std::ofstream(file) << sdk::FileAnalyticsSink::FormatLine("level_start", {{"i", "7"}}, 1) << "\n";
    // Imitates a temporary file left by a rewrite that was killed halfway. Creating the sink must
    // clear it, before any event is reported, and leave the real file with its 7.
    std::ofstream(file.string() + ".tmp-999999-1") << "{\"event\":\"lev";
    sdk::FileAnalyticsSink sink(file, 1, kCap);
    EXPECT_TRUE(engine::AtomicLeftovers(file).empty());
    sink.ReportEvent("level_start", {{"i", "8"}});
    EXPECT_EQ(Numbers(), (std::vector<int>{7, 8}));
}

}  // namespace
