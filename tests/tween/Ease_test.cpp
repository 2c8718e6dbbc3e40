#include "tween/Ease.h"

#include <gtest/gtest.h>

namespace {

struct EaseCase {
    tween::Ease ease;
    float half;  // value at t = 0.5
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Eases, StartAtZeroPassTheMiddleAndEndAtOne) {
    const auto c = GetParam();
    EXPECT_EQ(tween::Evaluate(c.ease, 0.f), 0.f);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
    EXPECT_EQ(tween::Evaluate(c.ease, 1.f), 1.f);
    // Out of range progress is clamped.
    EXPECT_EQ(tween::Evaluate(c.ease, -2.f), 0.f);
    EXPECT_EQ(tween::Evaluate(c.ease, 3.f), 1.f);
}

using tween::Ease;
INSTANTIATE_TEST_SUITE_P(All, Eases,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.292893f},
                                           EaseCase{Ease::OutSine, 0.707107f}, EaseCase{Ease::InOutSine, 0.5f},
                                           EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                                           EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                                           EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                                           EaseCase{Ease::InOutQuart, 0.5f}, EaseCase{Ease::InQuint, 0.03125f},
                                           EaseCase{Ease::OutQuint, 0.96875f}, EaseCase{Ease::InOutQuint, 0.5f},
                                           EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                                           EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InCirc, 0.133975f},
                                           EaseCase{Ease::OutCirc, 0.866025f}, EaseCase{Ease::InOutCirc, 0.5f},
                                           EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                                           EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::InElastic, -0.015625f},
                                           EaseCase{Ease::OutElastic, 1.015625f}, EaseCase{Ease::InOutElastic, 0.5f},
                                           EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                                           EaseCase{Ease::InOutBounce, 0.5f}));

// The polynomial and sine families never run backwards.
TEST(Ease, SimpleFamiliesAreMonotonic) {
    for (Ease e :
         {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
          Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InExpo, Ease::OutExpo, Ease::InOutCirc}) {
        float prev = 0.f;
        for (int i = 1; i <= 100; ++i) {
            const float v = tween::Evaluate(e, static_cast<float>(i) / 100.f);
            EXPECT_GE(v, prev) << static_cast<int>(e) << " at " << i;
            prev = v;
        }
    }
}

}  // namespace
