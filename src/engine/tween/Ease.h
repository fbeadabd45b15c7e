#pragma once

namespace sw {

// Easing curves of tweens. The default of every tween is OutQuad.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for t in [0, 1]: 0 at t <= 0 and 1 at t >= 1 exactly, so a tween lands on
// its end value; Back curves overshoot in between.
float EvaluateEase(Ease ease, float t);

}  // namespace sw
