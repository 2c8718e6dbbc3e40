/*
 * Turns linear progress into eased progress with stateless inline functions. Evaluate clamps its
 * input, settles both ends itself and then picks a formula by curve. The In forms start slowly,
 * the Out forms mirror them as 1 - In(1 - t), and the InOut forms join a half-size copy of each at
 * t = 0.5, where both halves must give 0.5 to avoid a jump.
 */
#pragma once
// Easing curves: map the linear progress t in [0, 1] to the eased progress.
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace tween {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of tweens that set none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;  // about 10% overshoot

// Four arcs of the same parabola, each shifted sideways and raised so that neighbours meet at 1.
// The low points after the first arc are 0.75, 0.9375 and 0.984375, so the rebounds shrink. For t
// = 0.5 the second arc applies: t becomes about -0.04545 and the result is 0.015625 + 0.75 =
// 0.765625.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace detail

/// Eased progress for t in [0, 1] (t is clamped); every curve gives 0 at 0 and 1 at 1.
/// Back and elastic curves overshoot in between. Inline: it runs once per tween per frame.
inline float Evaluate(Ease ease, float t) {
    using detail::kBack;
    using detail::kPi;
    using engine::math::Cos;
    using engine::math::Sin;
    // Keeps the circular curves' square roots from getting a negative argument.
    t = std::clamp(t, 0.f, 1.f);
    // The ends are exact for every curve, so a finished tween lands on its target.
    if (t <= 0.f) return 0.f;
    // Some formulas miss their ends: InExpo would give 2^-10, about 0.001, at t = 0.
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - Cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return Sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (Cos(kPi * t) - 1.f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            // The factor 2 makes both halves reach 0.5 in the middle: t = 0.25 gives 0.125 and t =
            // 0.75 gives 0.875. The higher powers need 4, 8 and 16 for the same reason.
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1.f - t;
            return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.f - t;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            const float u = 1.f - t;
            return t < 0.5f ? 8.f * t * t * t * t : 1.f - 8.f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.f - t;
            return 1.f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            const float u = 1.f - t;
            return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - 16.f * u * u * u * u * u;
        }
        case Ease::InExpo:
            return std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            // Both exponents are 0 at t = 0.5, so each half gives exactly 0.5 there.
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                            : 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
        case Ease::InBack:
            // Goes below 0 first: t = 0.4 gives about -0.1. Callers must accept values outside [0,
            // 1].
            return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the larger
            // constant brings it back to about 10%.
            const float s = kBack * 1.525f;
            if (t < 0.5f) {
                const float u = 2.f * t;
                return 0.5f * u * u * ((s + 1.f) * u - s);
            }
            const float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
        }
        case Ease::InElastic:
            // A sine with a period of 0.3 in t, inside an envelope that doubles every 0.1. The
            // phase offset puts the sine at -1 when t = 1, so the curve ends on 1.
            return -std::pow(2.f, 10.f * t - 10.f) * Sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
        case Ease::OutElastic:
            return std::pow(2.f, -10.f * t) * Sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
        case Ease::InOutElastic: {
            const float c = 2.f * kPi / 4.5f;
            // At t = 0.5 the sine is -1 and the power is 1, so both halves meet at 0.5.
            return t < 0.5f ? -0.5f * std::pow(2.f, 20.f * t - 10.f) * Sin((20.f * t - 11.125f) * c)
                            : 0.5f * std::pow(2.f, -20.f * t + 10.f) * Sin((20.f * t - 11.125f) * c) + 1.f;
        }
        case Ease::InBounce:
            return 1.f - detail::OutBounce(1.f - t);
        case Ease::OutBounce:
            return detail::OutBounce(t);
        // Each half runs the whole bounce at double speed and half height: t = 0.25 gives 0.5 * (1
        // - 0.765625), about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - detail::OutBounce(1.f - 2.f * t))
                            : 0.5f * (1.f + detail::OutBounce(2.f * t - 1.f));
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace tween
