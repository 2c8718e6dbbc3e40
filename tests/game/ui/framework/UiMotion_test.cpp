#include "game/ui/framework/UiMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using game::motion::SlerpVector;
using game::motion::VectorSlerp;

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SlerpVector, TurnsByAngleAndScalesLinearly) {
    const glm::vec3 half = SlerpVector({2, 0, 0}, {0, 4, 0}, 0.5f);
    EXPECT_NEAR(half.x, 3.f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.y, 3.f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.z, 0.f, 1e-6f);
    EXPECT_TRUE(SameBits(SlerpVector({2, 0, 0}, {0, 4, 0}, 7.f), glm::vec3(0, 4, 0)));  // t clamped
    // A zero vector has no direction: plain linear interpolation.
    EXPECT_TRUE(SameBits(SlerpVector({0, 0, 0}, {0, 0, 8}, 0.25f), glm::vec3(0, 0, 2)));
}

// Vectors along one direction take the straight line, frame after frame, as the pulses and
// shakes feed each result back as the next start: the lerp's bits, and within a few units in
// the last place of the arc (what was seen before). Anything else takes the arc to the bit.
TEST(VectorSlerp, OneDirectionIsTheLineAndOthersTheArc) {
    struct Motion {
        const char* name;
        glm::vec3 from, to;
        bool line;
    };
    const Motion motions[] = {
        {"pulse up", glm::vec3(1.f), glm::vec3(1.2f), true},
        {"pulse down", glm::vec3(1.2f), glm::vec3(1.f), true},
        {"shake", glm::vec3(-0.f, 0.f, 3.5f), glm::vec3(0.f, 0.f, 14.f), true},
        {"shake home", glm::vec3(0.f, 0.f, 14.f), glm::vec3(0.f), true},
        {"from nothing", glm::vec3(0.f), glm::vec3(0.f, 0.f, 8.f), true},
        {"quarter turn", glm::vec3(1, 0, 0), glm::vec3(0, 2, 0), false},
        {"opposite", glm::vec3(1, 0, 0), glm::vec3(-1, 0, 1e-3f), false},
        {"back along the axis", glm::vec3(0, 0, 3), glm::vec3(0, 0, -2), false},
        {"nearly uniform", glm::vec3(1.f), glm::vec3(1.2f, 1.2f, 1.19f), false},
    };
    VectorSlerp kept;  // one for all: every motion starts with the last one's angle kept
    for (const Motion& m : motions) {
        glm::vec3 at = m.from;
        for (int frame = 1; frame <= 40; ++frame) {
            const float t = static_cast<float>(frame) / 37.f;  // runs past 1: clamped
            const glm::vec3 next = kept(at, m.to, t);
            const glm::vec3 arc = SlerpVector(at, m.to, t);
            if (m.line) {
                ASSERT_TRUE(SameBits(next, at + (m.to - at) * std::min(t, 1.f))) << m.name << " frame " << frame;
                for (int i = 0; i < 3; ++i)
                    ASSERT_NEAR(next[i], arc[i], 4e-7f * std::max(1.f, std::fabs(arc[i])))
                        << m.name << " frame " << frame;
            } else {
                ASSERT_TRUE(SameBits(next, arc)) << m.name << " frame " << frame;
            }
            at = next;
        }
        EXPECT_TRUE(SameBits(at, m.to)) << m.name;  // ends on the target
    }
    // inf * 0 in the cross product is NaN: not taken for one direction.
    const glm::vec3 inf(0.f, 0.f, INFINITY);
    EXPECT_TRUE(SameBits(VectorSlerp{}(inf, {0, 0, 1}, 0.5f), SlerpVector(inf, {0, 0, 1}, 0.5f)));
    // The same two vectors again and again, then others with another cosine.
    VectorSlerp again;
    for (float t : {0.1f, 0.5f, 0.1f})
        EXPECT_TRUE(SameBits(again({1, 0, 0}, {0, 1, 0}, t), SlerpVector({1, 0, 0}, {0, 1, 0}, t)));
    EXPECT_TRUE(SameBits(again({1, 0, 0}, {1, 1, 0}, 0.5f), SlerpVector({1, 0, 0}, {1, 1, 0}, 0.5f)));
}

}  // namespace
