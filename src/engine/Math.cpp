#include "engine/Math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Built with -ffp-contract=off (src/engine/CMakeLists.txt): every step below is one IEEE
// double operation, the same on every target. The float argument and the double
// intermediates carry about 29 more bits than the result needs, so the one rounding to float
// at the end is what decides the last bit.

namespace engine::math {

namespace {

constexpr double kPio2 = 1.5707963267948966;  // pi/2 rounded to double
constexpr double kPiD = 3.141592653589793;
constexpr double kPio4 = 0.7853981633974483;
constexpr double kPio6 = 0.5235987755982989;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kTanPio12 = 0.2679491924311227;  // 2 - sqrt(3)
// pi/2 = kC1 + kC2 + O(2^-88); kC1 has 33 significant bits, so k * kC1 is exact for k < 2^20.
constexpr double kC1 = 0x1.921fb544p+0;
constexpr double kC2 = 0x1.0b4611a626331p-34;
// The bits of 2/pi after the binary point, 32 to a word, behind one zero word that stands
// for its integer part.
constexpr std::uint64_t kTwoOverPiBits[] = {0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                            0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

bool Finite(float f) { return (Bits(f) & 0x7f800000u) != 0x7f800000u; }

// Taylor series about 0, for |r| <= pi/4 (+ a hair): the first left-out term is below
// 2^-36 of the value for sin and 2^-41 for cos.
double SinPoly(double r) {
    const double r2 = r * r;
    constexpr double s3 = -1.0 / 6.0, s5 = 1.0 / 120.0, s7 = -1.0 / 5040.0, s9 = 1.0 / 362880.0,
                     s11 = -1.0 / 39916800.0;
    return r + r * r2 * (s3 + r2 * (s5 + r2 * (s7 + r2 * (s9 + r2 * s11))));
}

double CosPoly(double r) {
    const double r2 = r * r;
    constexpr double c2 = -1.0 / 2.0, c4 = 1.0 / 24.0, c6 = -1.0 / 720.0, c8 = 1.0 / 40320.0, c10 = -1.0 / 3628800.0,
                     c12 = 1.0 / 479001600.0;
    return 1.0 + r2 * (c2 + r2 * (c4 + r2 * (c6 + r2 * (c8 + r2 * (c10 + r2 * c12)))));
}

// x = q * pi/2 + r (mod 2 pi), |r| <= pi/4 + a hair.
struct Reduced {
    double r;
    unsigned q;
};

// Large |x| (>= 2^19): multiply the float's 24-bit integer mantissa by a 96-bit window of
// 2/pi, chosen so that the bits left out above it only add multiples of 4 quadrants.
Reduced ReduceLarge(float ax) {
    const std::uint32_t b = Bits(ax);
    const int e = static_cast<int>((b >> 23) & 0xffu) - 150;  // ax = m * 2^e
    const std::uint64_t m = (b & 0x7fffffu) | 0x800000u;
    const int o = e - 2 + 32;  // first bit kept, counted in the padded table
    const int j = o >> 5, sh = o & 31;
    auto take = [&](int i) -> std::uint64_t {
        if (sh == 0) return kTwoOverPiBits[i];
        return ((kTwoOverPiBits[i] << sh) | (kTwoOverPiBits[i + 1] >> (32 - sh))) & 0xffffffffu;
    };
    const std::uint64_t w0 = take(j), w1 = take(j + 1), w2 = take(j + 2);
    // The low 96 bits of m * (w0:w1:w2); the binary point sits below bit 94.
    const std::uint64_t lo = m * w2;
    const std::uint64_t mid = m * w1 + (lo >> 32);
    const std::uint64_t hi = m * w0 + (mid >> 32);
    unsigned q = static_cast<unsigned>(hi >> 30) & 3u;
    auto f = static_cast<std::int64_t>(((hi & 0x3fffffffu) << 32) | (mid & 0xffffffffu));  // 62 bits
    if (f >= (std::int64_t{1} << 61)) {  // round to the nearest quadrant
        f -= std::int64_t{1} << 62;
        ++q;
    }
    const double frac = (static_cast<double>(f) + static_cast<double>(lo & 0xffffffffu) * 0x1p-32) * 0x1p-62;
    return {frac * kPio2, q & 3u};
}

Reduced Reduce(float ax) {
    if (ax < 0x1p19f) {
        const double d = ax;
        const int k = static_cast<int>(d * kTwoOverPi + 0.5);
        const double kd = k;
        return {(d - kd * kC1) - kd * kC2, static_cast<unsigned>(k) & 3u};
    }
    return ReduceLarge(ax);
}

// atan for 0 <= t <= 1: above tan(pi/12), atan t = pi/6 + atan u with u = (t sqrt3 - 1)/(t + sqrt3),
// so the series only sees |u| <= tan(pi/12), where its first left-out term is below 2^-42.
double AtanUnit(double t) {
    double base = 0.0;
    if (t > kTanPio12) {
        t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
        base = kPio6;
    }
    const double t2 = t * t;
    constexpr double a3 = -1.0 / 3.0, a5 = 1.0 / 5.0, a7 = -1.0 / 7.0, a9 = 1.0 / 9.0, a11 = -1.0 / 11.0,
                     a13 = 1.0 / 13.0, a15 = -1.0 / 15.0, a17 = 1.0 / 17.0, a19 = -1.0 / 19.0;
    const double p =
        t + t * t2 *
                (a3 + t2 * (a5 + t2 * (a7 + t2 * (a9 + t2 * (a11 + t2 * (a13 + t2 * (a15 + t2 * (a17 + t2 * a19))))))));
    return base + p;
}

// atan(num / den) for num, den >= 0, not both 0 or both infinite.
double AtanRatio(double num, double den) { return num <= den ? AtanUnit(num / den) : kPio2 - AtanUnit(den / num); }

// Odd functions: the value for |x| takes the sign bit of x (keeps -0). Bit operations and
// table picks rather than branches: the signs and quadrants of the game's angles do not
// follow a pattern the branch predictor could learn.
float Odd(double v, float x) {
    const std::uint32_t u = Bits(static_cast<float>(v)) ^ (Bits(x) & 0x80000000u);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

constexpr double kQuadrantSign[4] = {1.0, 1.0, -1.0, -1.0};

// The sine of q * pi/2 + r: the sine or the cosine polynomial, signed by the quadrant.
double SinOfReduced(const Reduced& red) {
    const double both[2] = {SinPoly(red.r), CosPoly(red.r)};
    return both[red.q & 1u] * kQuadrantSign[red.q];
}

}  // namespace

float Sin(float x) {
    if (!Finite(x)) return x - x;  // NaN for inf, NaN stays NaN
    return Odd(SinOfReduced(Reduce(std::fabs(x))), x);
}

float Cos(float x) {
    if (!Finite(x)) return x - x;
    // cos x = sin(x + pi/2): one quadrant on.
    Reduced red = Reduce(std::fabs(x));
    red.q = (red.q + 1u) & 3u;
    return static_cast<float>(SinOfReduced(red));
}

void SinCos(float x, float& sine, float& cosine) {
    if (!Finite(x)) {
        sine = cosine = x - x;
        return;
    }
    // Below 2^-12 the reduction leaves x as it is and the series round to x and 1: x^3/6 is
    // under half an ulp of x, and x^2/2 under half an ulp below 1 (a camera's drifting roll).
    if (std::fabs(x) < 0x1p-12f) {
        sine = x;
        cosine = 1.f;
        return;
    }
    // Sin and Cos above, with the two series evaluated once for both.
    const Reduced red = Reduce(std::fabs(x));
    const double both[2] = {SinPoly(red.r), CosPoly(red.r)};
    const unsigned qc = (red.q + 1u) & 3u;
    sine = Odd(both[red.q & 1u] * kQuadrantSign[red.q], x);
    cosine = static_cast<float>(both[qc & 1u] * kQuadrantSign[qc]);
}

float Tan(float x) {
    if (!Finite(x)) return x - x;
    const Reduced red = Reduce(std::fabs(x));
    const double s = SinPoly(red.r), c = CosPoly(red.r);
    return Odd((red.q & 1u) ? -c / s : s / c, x);
}

float Atan(float t) {
    if (t != t) return t;
    return Odd(AtanRatio(std::fabs(static_cast<double>(t)), 1.0), t);
}

float Atan2(float y, float x) {
    if (x != x || y != y) return x + y;
    // A zero y with x on the plus side (a turn about one axis alone) is y itself: the path
    // below gives atan(0) = 0 and y's sign.
    if (y == 0.f && !std::signbit(x)) return y;
    const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    double a;
    if (ay == 0.0 && ax == 0.0)
        a = 0.0;  // the sign of x still picks 0 or pi below
    else if (!Finite(x) && !Finite(y))
        a = kPio4;
    else
        a = AtanRatio(ay, ax);
    if (std::signbit(x)) a = kPiD - a;
    return Odd(a, y);
}

float Asin(float y) {
    const double a = std::fabs(static_cast<double>(y));
    if (!(a <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    if (a == 0.0) return y;  // atan(0 / 1) = 0, with y's sign
    // 1 - a^2 is exact near 1, where it matters: a^2 of a float fits in a double.
    const double c = std::sqrt(1.0 - a * a);
    return Odd(AtanRatio(a, c), y);
}

float Acos(float x) {
    const double a = std::fabs(static_cast<double>(x));
    if (!(a <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    const double s = std::sqrt(1.0 - a * a);
    const double v = AtanRatio(s, a);
    return static_cast<float>(x < 0.f ? kPiD - v : v);
}

glm::quat AngleAxis(float angle, const glm::vec3& axis) {
    const float half = angle * 0.5f;
    float s, c;
    SinCos(half, s, c);
    return glm::quat(c, axis * s);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& bIn, float t) {
    glm::quat b = bIn;
    float c = glm::dot(a, b);
    if (c < 0.f) {
        b = -b;
        c = -c;
    }
    if (c > 1.f - std::numeric_limits<float>::epsilon())
        return glm::quat(a.w * (1.f - t) + b.w * t, a.x * (1.f - t) + b.x * t, a.y * (1.f - t) + b.y * t,
                         a.z * (1.f - t) + b.z * t);
    const float angle = Acos(c);
    return (Sin((1.f - t) * angle) * a + Sin(t * angle) * b) / Sin(angle);
}

glm::mat4 PerspectiveLH(float fovyRadians, float aspect, float zNear, float zFar) {
    const float tanHalf = Tan(fovyRadians * 0.5f);
    glm::mat4 m(0.f);
    m[0][0] = 1.f / (aspect * tanHalf);
    m[1][1] = 1.f / tanHalf;
    m[2][2] = (zFar + zNear) / (zFar - zNear);
    m[2][3] = 1.f;
    m[3][2] = -(2.f * zFar * zNear) / (zFar - zNear);
    return m;
}

}  // namespace engine::math
