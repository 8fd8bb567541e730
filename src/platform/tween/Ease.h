#pragma once
// Easing curves: how a tween's progress (0..1 in time) maps to progress in value.

#include <string_view>

namespace tr {

enum class Ease {
    Unset,  // the running set's default ease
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
    InExpo,
    OutExpo,
    InOutExpo,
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

// `t` is clamped to 0..1; every ease gives exactly 0 at 0 and exactly 1 at 1. Unset reads as Linear
// here (tweens resolve it to the default before they get this far).
float evaluate(Ease ease, float t);
// The same curve in double precision: integer tweens round its result, where float noise would
// move a value across a half.
double evaluatePrecise(Ease ease, double t);

// "InOutSine" and so on; Unset is "Unset".
std::string_view easeName(Ease ease);

}  // namespace tr
