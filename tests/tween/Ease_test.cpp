/*
 * Checks the easing curves by value through tween::Evaluate, with no scene or running tween. A
 * parameterised test pins each listed curve at its start, middle and end and beyond both ends of
 * the range. A second test samples curves that should only rise and compares neighbouring values.
 */
#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EaseCase {
    tween::Ease ease;
    float half;  // value at t = 0.5
    const char* name;
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Eases, StartAtZeroPassTheMiddleAndEndAtOne) {
    const auto c = GetParam();
    // The ends are compared exactly: a plain 2^(10(t-1)) for InExpo gives about 0.001 at 0 and
    // would fail. The middle has a tolerance because the table's values are rounded.
    EXPECT_EQ(tween::Evaluate(c.ease, 0.f), 0.f);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
    EXPECT_EQ(tween::Evaluate(c.ease, 1.f), 1.f);
    // Out of range progress is clamped.
    EXPECT_EQ(tween::Evaluate(c.ease, -2.f), 0.f);
    // Unclamped, InQuad would give 4 at -2 and 9 at 3.
    EXPECT_EQ(tween::Evaluate(c.ease, 3.f), 1.f);
}

using tween::Ease;
// Each Out value is one minus its In value (InQuad 0.25, OutQuad 0.75), and each InOut curve
// crosses at 0.5. InBack and InElastic are below zero halfway and their Out partners above one.
// The names become test name suffixes, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    All, Eases,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f, "Linear"}, EaseCase{Ease::InSine, 0.292893f, "InSine"},
                      EaseCase{Ease::OutSine, 0.707107f, "OutSine"}, EaseCase{Ease::InOutSine, 0.5f, "InOutSine"},
                      EaseCase{Ease::InQuad, 0.25f, "InQuad"}, EaseCase{Ease::OutQuad, 0.75f, "OutQuad"},
                      EaseCase{Ease::InOutQuad, 0.5f, "InOutQuad"}, EaseCase{Ease::InCubic, 0.125f, "InCubic"},
                      EaseCase{Ease::OutCubic, 0.875f, "OutCubic"}, EaseCase{Ease::InOutCubic, 0.5f, "InOutCubic"},
                      EaseCase{Ease::InQuart, 0.0625f, "InQuart"}, EaseCase{Ease::OutQuart, 0.9375f, "OutQuart"},
                      EaseCase{Ease::InOutQuart, 0.5f, "InOutQuart"}, EaseCase{Ease::InQuint, 0.03125f, "InQuint"},
                      EaseCase{Ease::OutQuint, 0.96875f, "OutQuint"}, EaseCase{Ease::InOutQuint, 0.5f, "InOutQuint"},
                      EaseCase{Ease::InExpo, 0.03125f, "InExpo"}, EaseCase{Ease::OutExpo, 0.96875f, "OutExpo"},
                      EaseCase{Ease::InOutExpo, 0.5f, "InOutExpo"}, EaseCase{Ease::InCirc, 0.133975f, "InCirc"},
                      EaseCase{Ease::OutCirc, 0.866025f, "OutCirc"}, EaseCase{Ease::InOutCirc, 0.5f, "InOutCirc"},
                      EaseCase{Ease::InBack, -0.0876975f, "InBack"}, EaseCase{Ease::OutBack, 1.0876975f, "OutBack"},
                      EaseCase{Ease::InOutBack, 0.5f, "InOutBack"}, EaseCase{Ease::InElastic, -0.015625f, "InElastic"},
                      EaseCase{Ease::OutElastic, 1.015625f, "OutElastic"},
                      EaseCase{Ease::InOutElastic, 0.5f, "InOutElastic"},
                      EaseCase{Ease::InBounce, 0.234375f, "InBounce"},
                      EaseCase{Ease::OutBounce, 0.765625f, "OutBounce"},
                      EaseCase{Ease::InOutBounce, 0.5f, "InOutBounce"}),
    [](const ::testing::TestParamInfo<EaseCase>& i) { return std::string(i.param.name); });

// The polynomial and sine families never run backwards.
TEST(Ease, SimpleFamiliesAreMonotonic) {
    for (Ease e :
         {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
          Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InExpo, Ease::OutExpo, Ease::InOutCirc}) {
        // Starting from 0, the value at t = 0, makes a negative first sample at 0.01 fail too.
        float prev = 0.f;
        for (int i = 1; i <= 100; ++i) {
            const float v = tween::Evaluate(e, static_cast<float>(i) / 100.f);
            EXPECT_GE(v, prev) << static_cast<int>(e) << " at " << i;
            prev = v;
        }
    }
}

}  // namespace
