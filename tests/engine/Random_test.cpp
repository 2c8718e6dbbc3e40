/*
 * Checks the generator's range limits, its repeatability for a given seed and its jump ahead.
 * Fixed seeds make each run draw the same numbers, so a failure can be repeated.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, IntRangeExcludesTheTopAndCoversTheRest) {
    engine::Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives its first argument back.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_GE(r.Range(-3, -1), -3);
}

TEST(Random, FloatRangeIsInclusive) {
    engine::Random r(1);
    // Each starts at the opposite end, so the draws must pull both across the whole range.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
    EXPECT_FLOAT_EQ(r.Range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    engine::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One difference in 100 draws is enough, since single values may coincide.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

// A skip lands where the draws would have, for every length it takes, from any state.
TEST(Random, SkipLandsWhereTheDrawsWould) {
    for (std::uint64_t seed : {0ull, 7ull, 0xffffffffffffffffull}) {
        engine::Random r(seed);
        for (unsigned n = 0; n <= engine::Random::kMaxSkip; ++n) {
            engine::Random drawn = r, skipped = r;
            for (unsigned i = 0; i < n; ++i) drawn.NextUInt();
            skipped.Skip(n);
            EXPECT_EQ(skipped.NextUInt(), drawn.NextUInt()) << "seed " << seed << ", skip " << n;
            EXPECT_EQ(skipped.NextUInt(), drawn.NextUInt()) << "seed " << seed << ", skip " << n;
            // Moves the start on by one draw, so each skip length is tried from a different state.
            r.NextUInt();
        }
    }
}

}  // namespace
