#pragma once
// Easing curves: map the linear progress t in [0, 1] to the eased progress.
namespace tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The ease of tweens that set none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1] (t is clamped); every curve gives 0 at 0 and 1 at 1.
/// Back and elastic curves overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace tween
