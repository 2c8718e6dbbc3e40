#include "path/VertexPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "PathTestUtil.h"
#include "engine/Random.h"

namespace {

using path::EndOfPathInstruction;
using pathtest::Near;

TEST(VertexPath, PassesThroughEveryAnchorAtItsDistance) {
    for (bool closed : {false, true}) {
        const path::BezierPath b(pathtest::WindingAnchors(), closed);
        const path::VertexPath v(b);
        for (int k = 0; k < b.NumAnchorPoints(); ++k) {
            const float d = v.GetAnchorDistance(k);
            EXPECT_TRUE(Near(v.GetPointAtDistance(d, EndOfPathInstruction::Stop), b.GetAnchor(k), 1e-3f))
                << "anchor " << k << " closed " << closed;
            EXPECT_NEAR(v.GetClosestDistanceAlongPath(b.GetAnchor(k)), d, 1e-3f) << "anchor " << k;
        }
    }
}

// A query starts from the piece the last one found: whatever came before, it answers what a
// search from scratch does, bit for bit (a run forward a frame at a time, jumps both ways,
// vertex distances exactly, the ends and beyond).
TEST(VertexPath, AnswersDoNotDependOnTheQueriesBefore) {
    const path::BezierPath b(pathtest::WindingAnchors(), false);
    const path::VertexPath walked(b), fresh(b);
    const float len = walked.length();
    std::vector<float> ds;
    for (float d = -1.f; d < len + 1.f; d += 0.083f) ds.push_back(d);  // less than a piece a step
    for (float d : {40.f, 3.f, 77.f, 76.9f, 0.f, len, len + 5.f, len / 2}) ds.push_back(d);
    for (std::size_t i = 0; i < walked.distances().size(); i += 7) ds.push_back(walked.distances()[i]);
    int differing = 0;
    for (std::size_t i = 0; i < ds.size(); ++i) {
        // The fresh path is sent to an end first, so its search starts far from ds[i].
        (void)fresh.GetPointAtDistance(i % 2 ? 0.f : len, EndOfPathInstruction::Stop);
        const auto a = walked.GetPoseAtDistance(ds[i], EndOfPathInstruction::Stop);
        const auto f = fresh.GetPoseAtDistance(ds[i], EndOfPathInstruction::Stop);
        if (std::memcmp(&a, &f, sizeof a) != 0) ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << ds.size();
}

TEST(VertexPath, VerticesAreEvenlySpacedAndSmooth) {
    const float spacing = 0.5f;
    const path::VertexPath v(path::BezierPath(pathtest::WindingAnchors(), false), spacing);
    ASSERT_GT(v.NumPoints(), 2);
    for (int i = 1; i < v.NumPoints(); ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const float gap = glm::distance(v.vertices()[ui], v.vertices()[ui - 1]);
        EXPECT_LE(gap, spacing * 1.01f) << "vertex " << i;
        EXPECT_GT(gap, spacing * 0.5f) << "vertex " << i;
        EXPECT_NEAR(v.distances()[ui] - v.distances()[ui - 1], gap, 1e-4f);
        // No kinks: neighbouring tangents turn by less than 10 degrees.
        EXPECT_GT(glm::dot(v.tangents()[ui], v.tangents()[ui - 1]), std::cos(glm::radians(10.f))) << "vertex " << i;
    }
    EXPECT_FLOAT_EQ(v.distances().back(), v.length());
}

TEST(VertexPath, StraightPathHasItsLength) {
    const path::VertexPath v(path::BezierPath({{0, 0, 0}, {0, 0, 10}}, false));
    EXPECT_NEAR(v.length(), 10.f, 1e-4f);
    const path::VertexPath corner(path::BezierPath({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false));
    // The curve passes through the corner anchor, so it is at least as long as the two legs,
    // and it rounds the corner without swinging far out.
    EXPECT_GT(corner.length(), 20.f);
    EXPECT_LT(corner.length(), 22.f);
}

struct RuleCase {
    float distance;
    EndOfPathInstruction rule;
    float expectedZ;
};

class EndRules : public ::testing::TestWithParam<RuleCase> {};

// A straight road of length 10 along z, so a point's z is its distance.
TEST_P(EndRules, MapDistancesBeyondTheEnds) {
    const auto c = GetParam();
    const path::VertexPath v(path::BezierPath({{0, 0, 0}, {0, 0, 10}}, false));
    EXPECT_TRUE(Near(v.GetPointAtDistance(c.distance, c.rule), {0, 0, c.expectedZ}, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Straight, EndRules,
    ::testing::Values(RuleCase{4.f, EndOfPathInstruction::Stop, 4.f}, RuleCase{12.f, EndOfPathInstruction::Stop, 10.f},
                      RuleCase{1e6f, EndOfPathInstruction::Stop, 10.f}, RuleCase{-3.f, EndOfPathInstruction::Stop, 0.f},
                      RuleCase{12.f, EndOfPathInstruction::Loop, 2.f}, RuleCase{-3.f, EndOfPathInstruction::Loop, 7.f},
                      RuleCase{30.f, EndOfPathInstruction::Loop, 0.f}, RuleCase{10.f, EndOfPathInstruction::Loop, 0.f},
                      RuleCase{12.f, EndOfPathInstruction::Reverse, 8.f},
                      RuleCase{23.f, EndOfPathInstruction::Reverse, 3.f},
                      RuleCase{-3.f, EndOfPathInstruction::Reverse, 3.f}),
    [](const ::testing::TestParamInfo<RuleCase>& i) {
        const RuleCase& c = i.param;
        const char* rule = c.rule == EndOfPathInstruction::Stop   ? "Stop"
                           : c.rule == EndOfPathInstruction::Loop ? "Loop"
                                                                  : "Reverse";
        const int d = static_cast<int>(c.distance);
        return std::string(rule) + "_at" + (d < 0 ? "Minus" : "") + std::to_string(d < 0 ? -d : d);
    });

TEST(VertexPath, ClosedLoopWrapsSeamlessly) {
    const path::VertexPath v(path::BezierPath(pathtest::WindingAnchors(), true));
    EXPECT_TRUE(Near(v.vertices().front(), v.vertices().back(), 0.f));
    for (float d : {0.f, 3.3f, 41.f}) {
        EXPECT_TRUE(Near(v.GetPointAtDistance(d + v.length()), v.GetPointAtDistance(d), 1e-3f)) << d;
        EXPECT_TRUE(Near(v.GetPointAtDistance(d - v.length()), v.GetPointAtDistance(d), 1e-3f)) << d;
    }
    // Just before the end is next to the start.
    EXPECT_LT(glm::distance(v.GetPointAtDistance(v.length() - 0.01f), v.GetPointAtDistance(0.f)), 0.02f);
}

TEST(VertexPath, ClosestDistanceOfPathPointsIsTheirDistance) {
    const path::VertexPath v(path::BezierPath(pathtest::WindingAnchors(), false));
    for (float d = 0.f; d <= v.length(); d += v.length() / 37.f) {
        const glm::vec3 p = v.GetPointAtDistance(d);
        EXPECT_NEAR(v.GetClosestDistanceAlongPath(p), d, 1e-3f) << d;
        // Half a road width to the side (well inside every bend's radius) reads the same distance.
        const glm::vec3 side = v.GetRotationAtDistance(d) * glm::vec3(1, 0, 0);
        EXPECT_NEAR(v.GetClosestDistanceAlongPath(p + side * 0.4f + glm::vec3(0, 1, 0)), d, 0.02f) << d;
    }
    // Beyond the ends the nearest point is the end itself.
    EXPECT_NEAR(v.GetClosestDistanceAlongPath({0, 0, -20}), 0.f, 1e-4f);
    EXPECT_NEAR(v.GetClosestDistanceAlongPath({3, 0, 100}), v.length(), 1e-4f);
}

// The query skips far parts of the road; it must still find the true nearest point.
TEST(VertexPath, ClosestPointMatchesAFullScan) {
    const path::VertexPath v(path::BezierPath(pathtest::WindingAnchors(), true));
    engine::Random rng(11);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 p(rng.Range(-30.f, 30.f), rng.Range(-2.f, 2.f), rng.Range(-20.f, 100.f));
        float best = std::numeric_limits<float>::max();
        const auto& vs = v.vertices();
        for (std::size_t k = 0; k + 1 < vs.size(); ++k) {
            const glm::vec3 ab = vs[k + 1] - vs[k];
            const float t = std::clamp(glm::dot(p - vs[k], ab) / glm::dot(ab, ab), 0.f, 1.f);
            best = std::min(best, glm::distance(p, vs[k] + ab * t));
        }
        const glm::vec3 q = v.GetClosestPointOnPath(p);
        EXPECT_NEAR(glm::distance(p, q), best, 1e-4f) << i;
        EXPECT_TRUE(Near(v.GetPointAtDistance(v.GetClosestDistanceAlongPath(p)), q, 1e-3f)) << i;
    }
}

TEST(VertexPath, RotationFollowsTheRoadWithoutRoll) {
    const path::VertexPath v(path::BezierPath(pathtest::WindingAnchors(), false));
    for (float d = 0.f; d <= v.length(); d += 1.7f) {
        const glm::quat q = v.GetRotationAtDistance(d, EndOfPathInstruction::Stop);
        EXPECT_TRUE(Near(q * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-4f)) << d;
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), v.GetDirectionAtDistance(d, EndOfPathInstruction::Stop), 1e-4f)) << d;
        // The direction is the way the road goes: a small step forward moves along it.
        const glm::vec3 step = v.GetPointAtDistance(d + 0.1f, EndOfPathInstruction::Stop) -
                               v.GetPointAtDistance(d, EndOfPathInstruction::Stop);
        if (glm::length(step) > 0.05f) {
            EXPECT_GT(glm::dot(glm::normalize(step), q * glm::vec3(0, 0, 1)), 0.99f) << d;
        }
    }
    // Heading along +x is a yaw of 90 degrees.
    const path::VertexPath east(path::BezierPath({{0, 0, 0}, {10, 0, 0}}, false));
    EXPECT_TRUE(Near(east.GetRotationAtDistance(5.f) * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-5f));
}

TEST(VertexPath, DegeneratePathsAnswerSafely) {
    const path::VertexPath empty;
    EXPECT_EQ(empty.length(), 0.f);
    EXPECT_TRUE(Near(empty.GetPointAtDistance(5.f), {0, 0, 0}, 0.f));
    EXPECT_EQ(empty.GetClosestDistanceAlongPath({1, 2, 3}), 0.f);
    const path::VertexPath one(path::BezierPath({{2, 0, 3}}, false));
    EXPECT_EQ(one.length(), 0.f);
    EXPECT_TRUE(Near(one.GetPointAtDistance(7.f, EndOfPathInstruction::Loop), {2, 0, 3}, 0.f));
    EXPECT_TRUE(Near(one.GetRotationAtDistance(1.f) * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-6f));
    const path::VertexPath v(path::BezierPath({{0, 0, 0}, {0, 0, 10}}, false));
    EXPECT_TRUE(Near(v.GetPointAtDistance(NAN), {0, 0, 0}, 0.f));
    EXPECT_THROW(path::VertexPath(path::BezierPath({{0, 0, 0}, {0, 0, 10}}, false), 0.f), std::invalid_argument);
}

}  // namespace
