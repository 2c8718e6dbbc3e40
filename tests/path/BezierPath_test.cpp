/*
 * Builds path::BezierPath objects from short anchor lists and checks the control points that come
 * out: how many there are, where the anchors sit, and whether the handles are finite and smooth. A
 * parameterized suite covers the counts for open and closed paths; separate tests cover joints,
 * repeated anchors and changes made after construction. The index arithmetic relies on anchor k
 * being point 3k, with its handles at 3k - 1 and 3k + 1.
 */
#include "path/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PathTestUtil.h"

namespace {

using pathtest::Near;

struct LayoutCase {
    int anchors;
    bool closed;
    int points;
    int segments;
};

class BezierLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BezierLayout, PointListHoldsAnchorsEveryThirdPoint) {
    const auto c = GetParam();
    std::vector<glm::vec3> anchors;
    // The height of 5 makes the flattening visible, and k * k spaces the anchors unevenly.
    for (int k = 0; k < c.anchors; ++k) anchors.push_back({static_cast<float>(k * k), 5.f, static_cast<float>(3 * k)});
    const path::BezierPath b(anchors, c.closed);
    EXPECT_EQ(b.NumAnchorPoints(), c.anchors);
    EXPECT_EQ(b.NumPoints(), c.points);
    EXPECT_EQ(b.NumSegments(), c.segments);
    for (int k = 0; k < c.anchors; ++k) {
        // Anchors are flattened onto the ground plane.
        const glm::vec3 flat(anchors[static_cast<std::size_t>(k)].x, 0.f, anchors[static_cast<std::size_t>(k)].z);
        EXPECT_TRUE(Near(b.GetPoint(3 * k), flat, 0.f)) << "anchor " << k;
    }
    for (const auto& p : b.points()) {
        EXPECT_EQ(p.y, 0.f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    }
}

// With n anchors, at least one, an open path has 3(n - 1) + 1 points and n - 1 segments, so 4 give
// 10 and 3. A closed one has 3n and n, so 4 give 12 and 4.
INSTANTIATE_TEST_SUITE_P(Counts, BezierLayout,
                         ::testing::Values(LayoutCase{0, false, 0, 0}, LayoutCase{1, false, 1, 0},
                                           LayoutCase{2, false, 4, 1}, LayoutCase{4, false, 10, 3},
                                           LayoutCase{4, true, 12, 4}, LayoutCase{40, false, 118, 39},
                                           LayoutCase{3, true, 9, 3}),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) {
                             return std::to_string(i.param.anchors) +
                                    (i.param.closed ? "AnchorsClosed" : "AnchorsOpen");
                         });

// At every joint the incoming and outgoing handles lie on one line through the anchor, on
// opposite sides, so the curve turns without a kink.
TEST(BezierPath, JointsAreSmooth) {
    for (bool closed : {false, true}) {
        const path::BezierPath b(pathtest::WindingAnchors(), closed);
        const int n = b.NumAnchorPoints(), count = b.NumPoints();
        // The two ends of an open path have a handle on one side only, so they are left out.
        for (int k = closed ? 0 : 1; k < (closed ? n : n - 1); ++k) {
            const glm::vec3 a = b.GetAnchor(k);
            // Adding count keeps the index from going negative: for anchor 0 of the closed path,
            // -1 + 24 wraps to 23, the last handle.
            const glm::vec3 in = b.GetPoint((3 * k - 1 + count) % count) - a;
            const glm::vec3 out = b.GetPoint(3 * k + 1) - a;
            ASSERT_GT(glm::length(in), 0.f);
            ASSERT_GT(glm::length(out), 0.f);
            EXPECT_NEAR(glm::dot(glm::normalize(in), glm::normalize(out)), -1.f, 1e-5f)
                << "anchor " << k << " closed " << closed;
        }
    }
}

TEST(BezierPath, RepeatedAnchorGivesFiniteControls) {
    const path::BezierPath b({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}}, false);
    for (const auto& p : b.points()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

TEST(BezierPath, SetAnchorAndClosingRebuildControls) {
    path::BezierPath b({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
    b.SetAnchor(1, {0, 3, 20});
    EXPECT_TRUE(Near(b.GetAnchor(1), {0, 0, 20}, 0.f));
    b.SetClosed(true);
    EXPECT_TRUE(b.IsClosed());
    EXPECT_EQ(b.NumPoints(), 9);
    EXPECT_TRUE(Near(b.GetAnchor(1), {0, 0, 20}, 0.f));
    // Three anchors end at index 2. Index 3 must throw even on a closed path, not wrap to 0.
    EXPECT_THROW(b.SetAnchor(3, {}), std::out_of_range);
}

}  // namespace
