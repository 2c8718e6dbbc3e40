#include "sdk/FileAnalyticsSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
    sink.ReportEvent("c", {});
    EXPECT_EQ(ReadLines(file).size(), 3u);
    EXPECT_EQ(sink.buffered(), 0u);
}

TEST(FileAnalyticsSink, TextThatNeedsEscapingStaysOneValidLine) {
    TempDir dir;
    const fs::path file = dir.path / "a.jsonl";
    sdk::FileAnalyticsSink sink(file);
    const std::string tricky = "line\nbreak \"quote\" \\ and bad utf8 \xff";
    sink.ReportEvent("weird\nname", {{"k\"ey", tricky}});
    sink.SendEventsBuffer();
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "weird\nname");
    EXPECT_EQ(lines[0]["params"]["k\"ey"].get<std::string>().substr(0, 10), "line\nbreak");
}

TEST(FileAnalyticsSink, AnUnwritablePlaceNeverFailsTowardsTheGameAndKeepsABoundedBuffer) {
    TempDir dir;
    fs::create_directories(dir.path);
    const fs::path blocker = dir.path / "not-a-folder";
    std::ofstream(blocker) << "x";
    sdk::FileAnalyticsSink sink(blocker / "analytics.jsonl", 4);
    for (int i = 0; i < 3000; ++i) EXPECT_NO_THROW(sink.ReportEvent("level_start", {{"i", std::to_string(i)}})) << i;
    EXPECT_NO_THROW(sink.SendEventsBuffer());
    EXPECT_LE(sink.buffered(), 1024u);
    EXPECT_EQ(sink.buffered() + sink.dropped(), 3000u);
}

}  // namespace
