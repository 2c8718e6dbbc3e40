/*
 * Checks that JsonDateTime converts between system_clock times and 100 ns ticks counted from 1601,
 * with 0 as its default value.
 */
#include "game/profile/JsonDateTime.h"

#include <gtest/gtest.h>

using game::JsonDateTime;

TEST(JsonDateTime, CountsHundredNanosecondTicksFrom1601) {
    const auto unixEpoch = std::chrono::system_clock::time_point{};
    // There are 11644473600 s between 1601 and 1970, and each holds 10,000,000 ticks.
    EXPECT_EQ(JsonDateTime::FromDateTime(unixEpoch).value, 116444736000000000);
    // 2000-01-01 00:00:00 UTC is 946684800 s after the Unix epoch.
    const auto y2k = unixEpoch + std::chrono::seconds(946684800);
    EXPECT_EQ(JsonDateTime::FromDateTime(y2k).value, 125911584000000000);
    EXPECT_EQ(JsonDateTime::FromDateTime(y2k).ToDateTime(), y2k);
    EXPECT_EQ(JsonDateTime{}.value, 0);
}

TEST(JsonDateTime, NowIsAfter2020) {
    EXPECT_GT(JsonDateTime::UtcNowTicks(), 132223104000000000);  // 2020-01-01
}
