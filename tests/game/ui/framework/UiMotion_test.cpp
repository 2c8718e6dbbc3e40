#include "game/ui/framework/UiMotion.h"

#include <gtest/gtest.h>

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

// A slerp kept over the frames of a motion must give what a fresh one gives, whatever came
// before: each step feeds its result back as the next start, as the pulses and shakes do.
TEST(VectorSlerp, KeptAngleGivesTheFreshBitsFrameAfterFrame) {
    struct Motion {
        const char* name;
        glm::vec3 from, to;
    };
    const Motion motions[] = {
        {"pulse up", glm::vec3(1.f), glm::vec3(1.2f)},
        {"pulse down", glm::vec3(1.2f), glm::vec3(1.f)},
        {"shake", glm::vec3(-0.f, 0.f, 3.5f), glm::vec3(0.f, 0.f, 14.f)},
        {"shake home", glm::vec3(0.f, 0.f, 14.f), glm::vec3(0.f)},
        {"quarter turn", glm::vec3(1, 0, 0), glm::vec3(0, 2, 0)},
        {"opposite", glm::vec3(1, 0, 0), glm::vec3(-1, 0, 1e-3f)},
    };
    VectorSlerp kept;  // one for all: every motion starts with the last one's angle kept
    for (const Motion& m : motions) {
        glm::vec3 at = m.from;
        for (int frame = 1; frame <= 40; ++frame) {
            const float t = static_cast<float>(frame) / 37.f;  // runs past 1: clamped
            const glm::vec3 fresh = SlerpVector(at, m.to, t);
            const glm::vec3 next = kept(at, m.to, t);
            ASSERT_TRUE(SameBits(next, fresh)) << m.name << " frame " << frame;
            at = next;
        }
    }
    // The same two vectors again and again, then others with another cosine.
    VectorSlerp again;
    for (float t : {0.1f, 0.5f, 0.1f})
        EXPECT_TRUE(SameBits(again({1, 0, 0}, {0, 1, 0}, t), SlerpVector({1, 0, 0}, {0, 1, 0}, t)));
    EXPECT_TRUE(SameBits(again({1, 0, 0}, {1, 1, 0}, 0.5f), SlerpVector({1, 0, 0}, {1, 1, 0}, 0.5f)));
}

}  // namespace
