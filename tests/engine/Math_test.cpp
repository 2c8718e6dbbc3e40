#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

namespace {

namespace m = engine::math;

constexpr double kPi = 3.141592653589793;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Distance from a double-precision reference in units of the float spacing at the reference.
double UlpError(float got, double ref) {
    int e = 0;
    std::frexp(ref, &e);
    const double ulp = std::ldexp(1.0, std::max(e - 24, -149));
    return std::fabs(static_cast<double>(got) - ref) / ulp;
}

struct Worst {
    double ulps = 0;
    float at = 0;
    void See(double u, float x) {
        if (!(u <= ulps)) {  // a NaN error counts as the worst
            ulps = u;
            at = x;
        }
    }
};

// The angles the game meets: a dense even sweep of [-4 pi, 4 pi], and the 64 floats either
// side of every multiple of pi/2 in it, where the reduction cancels most.
std::vector<float> Angles() {
    std::vector<float> xs;
    constexpr int kSteps = 400000;
    for (int i = 0; i <= kSteps; ++i) xs.push_back(static_cast<float>(-4 * kPi + 8 * kPi * i / kSteps));
    for (int k = -8; k <= 8; ++k) {
        float x = static_cast<float>(k * kPi / 2);
        for (int i = 0; i < 64; ++i) x = std::nextafter(x, -kInf);
        for (int i = 0; i < 129; ++i, x = std::nextafter(x, kInf)) xs.push_back(x);
    }
    return xs;
}

TEST(Math, SinCosTanAreWithinOneUlpOverTheGamesAngles) {
    Worst s, c, t;
    for (float x : Angles()) {
        const double d = x;
        s.See(UlpError(m::Sin(x), std::sin(d)), x);
        c.See(UlpError(m::Cos(x), std::cos(d)), x);
        t.See(UlpError(m::Tan(x), std::tan(d)), x);
    }
    EXPECT_LE(s.ulps, 1.0) << "Sin at " << s.at;
    EXPECT_LE(c.ulps, 1.0) << "Cos at " << c.at;
    EXPECT_LE(t.ulps, 1.0) << "Tan at " << t.at;
}

// SinCos shares one reduction between the two: it must give Sin's and Cos's bits, zeros,
// huge arguments and non-finite values included.
TEST(Math, SinCosIsSinAndCosToTheBit) {
    std::vector<float> xs = Angles();
    for (float x : {0.f, -0.f, 1e-40f, -1e-40f, 0x1p19f, -0x1.fffffep18f, 1e22f, -3e38f, kInf, -kInf, kNaN})
        xs.push_back(x);
    // Tiny arguments, answered without the series below 2^-12: the 2^16 floats either side of
    // that bound, every 16th of the binade below it (where the series' terms are largest) and
    // a sweep down to the smallest denormal, of both signs.
    auto both = [&xs](std::uint32_t b) {
        float x;
        std::memcpy(&x, &b, sizeof x);
        xs.insert(xs.end(), {x, -x});
    };
    const std::uint32_t bound = Bits(0x1p-12f), binade = Bits(0x1p-13f);
    for (std::uint32_t b = bound - 65536; b < bound + 65536; ++b) both(b);
    for (std::uint32_t b = binade; b < bound; b += 16) both(b);
    for (std::uint32_t b = binade; b > 0; b = b / 1024 * 1023 + b % 1024 * 1023 / 1024) both(b);
    int differing = 0;
    float at = 0.f;
    for (float x : xs) {
        float s = 0.f, c = 0.f;
        m::SinCos(x, s, c);
        const float ws = m::Sin(x), wc = m::Cos(x);
        const bool same = std::isnan(ws) ? std::isnan(s) && std::isnan(c) : Bits(s) == Bits(ws) && Bits(c) == Bits(wc);
        if (!same && differing++ == 0) at = x;
    }
    EXPECT_EQ(differing, 0) << "first at " << at;
}

TEST(Math, SinCosStayWithinOneUlpForHugeArguments) {
    // Past 2^19 the reduction multiplies by the bits of 2/pi; up to the largest float.
    Worst w;
    for (float x = 1000.f; std::isfinite(x); x *= 1.0007f) {
        w.See(UlpError(m::Sin(x), std::sin(static_cast<double>(x))), x);
        w.See(UlpError(m::Cos(-x), std::cos(static_cast<double>(x))), -x);
    }
    const float top = std::numeric_limits<float>::max();
    w.See(UlpError(m::Sin(top), std::sin(static_cast<double>(top))), top);
    EXPECT_LE(w.ulps, 1.0) << "at " << w.at;
}

TEST(Math, InverseFunctionsAreWithinOneUlp) {
    Worst as, ac, at;
    auto see = [&](float y) {
        as.See(UlpError(m::Asin(y), std::asin(static_cast<double>(y))), y);
        ac.See(UlpError(m::Acos(y), std::acos(static_cast<double>(y))), y);
    };
    constexpr int kSteps = 200000;
    for (int i = 0; i <= kSteps; ++i) see(static_cast<float>(-1.0 + 2.0 * i / kSteps));
    // Next to +-1 the square root of 1 - y^2 carries the whole value.
    for (float y = 1.f; y > 0.999f; y = std::nextafter(y, 0.f)) {
        see(y);
        see(-y);
    }
    for (int i = 0; i <= kSteps; ++i) {
        const float x = static_cast<float>(-50.0 + 100.0 * i / kSteps);
        at.See(UlpError(m::Atan(x), std::atan(static_cast<double>(x))), x);
    }
    for (float x = 1e-30f; std::isfinite(x); x *= 1.01f) at.See(UlpError(m::Atan(x), std::atan(double{x})), x);
    EXPECT_LE(as.ulps, 1.0) << "Asin at " << as.at;
    EXPECT_LE(ac.ulps, 1.0) << "Acos at " << ac.at;
    EXPECT_LE(at.ulps, 1.0) << "Atan at " << at.at;
}

TEST(Math, Atan2IsWithinOneUlpOverAGridOfDirections) {
    // Axes, both zeros, tiny and huge sides, and a dense square around the origin.
    std::vector<float> v = {0.f, -0.f, 1e-40f, -1e-40f, 1e-20f, -1e-20f, 1e20f, -1e20f, 3e38f, -3e38f};
    for (int i = -300; i <= 300; ++i) v.push_back(static_cast<float>(i) / 30.f);
    Worst w;
    float wy = 0;
    for (float y : v)
        for (float x : v) {
            if (y == 0.f && x == 0.f) continue;  // signs of zero: below
            const double u = UlpError(m::Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)));
            if (!(u <= w.ulps)) wy = y;
            w.See(u, x);
        }
    EXPECT_LE(w.ulps, 1.0) << "at y " << wy << " x " << w.at;
}

// Values whose correctly rounded float is far from a tie: the same bits on every target.
TEST(Math, KnownValuesGiveTheNearestFloat) {
    struct Case {
        const char* what;
        float got;
        float want;
    };
    const float pi = static_cast<float>(kPi), halfPi = static_cast<float>(kPi / 2);
    const Case cases[] = {
        {"Sin(1)", m::Sin(1.f), 0x1.aed548p-1f},
        {"Cos(1)", m::Cos(1.f), 0x1.14a28p-1f},
        {"Sin(float pi)", m::Sin(pi), -0x1.777a5cp-24f},
        {"Cos(float pi/2)", m::Cos(halfPi), -0x1.777a5cp-25f},
        {"Sin(float pi/2)", m::Sin(halfPi), 1.f},
        {"Cos(float pi)", m::Cos(pi), -1.f},
        {"Sin(4 float pi)", m::Sin(0x1.921fb6p+3f), 0x1.777a5cp-22f},
        {"Tan(1)", m::Tan(1.f), 0x1.8eb246p+0f},
        {"Tan(float pi/2)", m::Tan(halfPi), -0x1.5d1494p+24f},
        {"Sin(100)", m::Sin(100.f), -0x1.03425cp-1f},
        {"Sin(1e6)", m::Sin(1e6f), -0x1.6664b2p-2f},
        {"Sin(1e22)", m::Sin(0x1.0f0cfp+73f), -0x1.77d988p-1f},
        {"Cos(3e38)", m::Cos(0x1.c363ccp+127f), -0x1.efeaf8p-2f},
        {"Atan(1)", m::Atan(1.f), 0x1.921fb6p-1f},
        {"Atan2(-1, -1)", m::Atan2(-1.f, -1.f), -0x1.2d97c8p+1f},
        {"Atan2(3, 4)", m::Atan2(3.f, 4.f), 0x1.4978fap-1f},
        {"Asin(0.5)", m::Asin(0.5f), 0x1.0c1524p-1f},
        {"Acos(0.5)", m::Acos(0.5f), 0x1.0c1524p+0f},
        {"Asin(1 - 2^-24)", m::Asin(0x1.fffffep-1f), 0x1.920914p+0f},
        {"Acos(-(1 - 2^-24))", m::Acos(-0x1.fffffep-1f), 0x1.921464p+1f},
    };
    for (const Case& c : cases) EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << " = " << c.got;
}

TEST(Math, SpecialValuesFollowTheCLibrary) {
    const float pi = static_cast<float>(kPi), halfPi = static_cast<float>(kPi / 2);
    const float quarter = static_cast<float>(kPi / 4), threeQuarters = static_cast<float>(3 * kPi / 4);
    struct Case {
        const char* what;
        float got;
        float want;  // NaN: any NaN; zeros compare with their sign
    };
    const Case cases[] = {
        {"Sin(0)", m::Sin(0.f), 0.f},
        {"Sin(-0)", m::Sin(-0.f), -0.f},
        {"Tan(-0)", m::Tan(-0.f), -0.f},
        {"Cos(-0)", m::Cos(-0.f), 1.f},
        {"Sin(denormal)", m::Sin(-1e-40f), -1e-40f},
        {"Sin(inf)", m::Sin(kInf), kNaN},
        {"Cos(-inf)", m::Cos(-kInf), kNaN},
        {"Tan(inf)", m::Tan(kInf), kNaN},
        {"Sin(NaN)", m::Sin(kNaN), kNaN},
        {"Cos(NaN)", m::Cos(kNaN), kNaN},
        {"Asin(0)", m::Asin(0.f), 0.f},
        {"Asin(-0)", m::Asin(-0.f), -0.f},
        {"Asin(1)", m::Asin(1.f), halfPi},
        {"Asin(-1)", m::Asin(-1.f), -halfPi},
        {"Asin(past 1)", m::Asin(1.0000001f), kNaN},
        {"Asin(NaN)", m::Asin(kNaN), kNaN},
        {"Acos(1)", m::Acos(1.f), 0.f},
        {"Acos(-1)", m::Acos(-1.f), pi},
        {"Acos(-0)", m::Acos(-0.f), halfPi},
        {"Acos(past -1)", m::Acos(-1.0000001f), kNaN},
        {"Atan(-0)", m::Atan(-0.f), -0.f},
        {"Atan(inf)", m::Atan(kInf), halfPi},
        {"Atan(-inf)", m::Atan(-kInf), -halfPi},
        {"Atan(NaN)", m::Atan(kNaN), kNaN},
        {"Atan2(0, 0)", m::Atan2(0.f, 0.f), 0.f},
        {"Atan2(-0, 0)", m::Atan2(-0.f, 0.f), -0.f},
        {"Atan2(0, -0)", m::Atan2(0.f, -0.f), pi},
        {"Atan2(-0, -0)", m::Atan2(-0.f, -0.f), -pi},
        {"Atan2(-0, 2)", m::Atan2(-0.f, 2.f), -0.f},
        {"Atan2(0, 1)", m::Atan2(0.f, 1.f), 0.f},
        {"Atan2(-0, denormal)", m::Atan2(-0.f, 1e-40f), -0.f},
        {"Atan2(0, inf)", m::Atan2(0.f, kInf), 0.f},
        {"Atan2(-0, -inf)", m::Atan2(-0.f, -kInf), -pi},
        {"Atan2(-0, NaN)", m::Atan2(-0.f, kNaN), kNaN},
        {"Atan2(-0, -2)", m::Atan2(-0.f, -2.f), -pi},
        {"Atan2(2, -0)", m::Atan2(2.f, -0.f), halfPi},
        {"Atan2(-2, 0)", m::Atan2(-2.f, 0.f), -halfPi},
        {"Atan2(inf, inf)", m::Atan2(kInf, kInf), quarter},
        {"Atan2(-inf, -inf)", m::Atan2(-kInf, -kInf), -threeQuarters},
        {"Atan2(-3, inf)", m::Atan2(-3.f, kInf), -0.f},
        {"Atan2(3, -inf)", m::Atan2(3.f, -kInf), pi},
        {"Atan2(-inf, 5)", m::Atan2(-kInf, 5.f), -halfPi},
        {"Atan2(NaN, 1)", m::Atan2(kNaN, 1.f), kNaN},
        {"Atan2(1, NaN)", m::Atan2(1.f, kNaN), kNaN},
    };
    for (const Case& c : cases) {
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
        else
            EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << " = " << c.got;
    }
}

void ExpectQuatNear(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(a.w, b.w, 1e-6f);
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

// The rotation helpers keep GLM's conventions, so replacing GLM's calls changed no behaviour.
TEST(Math, RotationHelpersAgreeWithGlm) {
    const glm::vec3 axis = glm::normalize(glm::vec3(1.f, -2.f, 0.5f));
    for (float angle : {0.f, 0.3f, -1.2f, 3.1f, 7.f}) {
        SCOPED_TRACE(angle);
        ExpectQuatNear(m::AngleAxis(angle, axis), glm::angleAxis(angle, axis));
    }
    const glm::quat a = glm::angleAxis(0.4f, axis);
    const glm::quat b = glm::angleAxis(-2.5f, glm::vec3(0, 1, 0));
    for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
        SCOPED_TRACE(t);
        ExpectQuatNear(m::Slerp(a, b, t), glm::slerp(a, b, t));
        ExpectQuatNear(m::Slerp(a, -b, t), glm::slerp(a, -b, t));  // the short way, either sign
    }
    // Almost equal rotations blend linearly instead of dividing by a vanishing sine.
    const glm::quat near = glm::angleAxis(0.4f + 1e-4f, axis);
    ExpectQuatNear(m::Slerp(a, near, 0.5f), glm::slerp(a, near, 0.5f));
    const glm::mat4 p = m::PerspectiveLH(1.1f, 0.5625f, 0.3f, 500.f);
    const glm::mat4 g = glm::perspectiveLH_NO(1.1f, 0.5625f, 0.3f, 500.f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(p[c][r], g[c][r], 1e-5f * std::max(1.f, std::fabs(g[c][r])));
}

}  // namespace
