#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace {

template <class To, class From>
To Bits(From f) {  // std::bit_cast is missing from libc++ 13
    To t;
    std::memcpy(&t, &f, sizeof t);
    return t;
}

std::vector<float> Sample() {
    std::vector<float> v = {
        0.f,      -0.f,       0.8f, 1.f, 0.1f, 5.f,   1e10f, 7.038531e-26f, 3.4028235e38f, -1.17549435e-38f,
        1.4e-45f, 16777216.f, 0.3f, 2.f, 0.5f, 1024.f};
    engine::Random r(7);
    // Random bit patterns cover every exponent, including the powers of two where the
    // neighbours are unevenly spaced.
    for (int i = 0; i < 20000; ++i) {
        const auto bits = static_cast<std::uint32_t>(r.Range(0, 0x7f800000)) | (i % 2 ? 0x80000000u : 0u);
        v.push_back(Bits<float>(bits));
    }
    for (int e = -126; e <= 127; ++e) v.push_back(std::ldexp(1.f, e));
    return v;
}

TEST(NumberText, EveryFloatReadsBackBitForBit) {
    for (float f : Sample()) {
        const std::string t = engine::ShortestFloatText(f);
        ASSERT_EQ(Bits<std::uint32_t>(std::strtof(t.c_str(), nullptr)), Bits<std::uint32_t>(f)) << t;
    }
    EXPECT_EQ(engine::ShortestFloatText(0.8f), "8e-01");
    EXPECT_EQ(engine::ShortestFloatText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(engine::ShortestFloatText(-std::numeric_limits<float>::infinity()), "-inf");
}

#if defined(__GLIBCXX__)
// Where the standard library has float to_chars, the text names the same decimal number.
// (From 2^24 up every float is an integer, and to_chars may print it exactly when that is
// shorter than the scientific form.)
TEST(NumberText, SameNumberAsTheStandardShortestForm) {
    for (float f : Sample()) {
        if (std::fabs(f) >= 16777216.f) continue;
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, f);
        const double standard = std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
        const double ours = std::strtod(engine::ShortestFloatText(f).c_str(), nullptr);
        ASSERT_EQ(ours, standard) << std::string(buf, r.ptr) << " vs " << engine::ShortestFloatText(f);
    }
}
#endif

}  // namespace

TEST(NumberText, ParseTakesWholeNumbersOnly) {
    int i = 0;
    float f = 0;
    unsigned u = 0;
    EXPECT_TRUE(engine::ParseNumber("42", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(engine::ParseNumber("-0.25", f));
    EXPECT_EQ(f, -0.25f);
    for (const char* bad : {"", " 4", "+4", "4x", "4 ", "1e"}) {
        EXPECT_FALSE(engine::ParseNumber(bad, i)) << bad;
        EXPECT_FALSE(engine::ParseNumber(bad, f)) << bad;
    }
    EXPECT_FALSE(engine::ParseNumber("-1", u));
    EXPECT_FALSE(engine::ParseNumber("99999999999", i));
}
