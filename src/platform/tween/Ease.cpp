/*
 * Maps progress to an eased value with the formula chosen by an Ease, and gives each Ease its name
 * as text. The float version goes through the double one, which answers the two ends itself, so
 * the formulas see only a t strictly between 0 and 1. Back and elastic curves leave that range on
 * their way.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tr {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;             // overshoot of the Back curves (about 10 %)
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot over each half
constexpr double kElastic = 2 * kPi / 3;      // a period of 0.3
// Used with 20 * t, so the period here is 4.5 / 20 = 0.225.
constexpr double kElasticInOut = 2 * kPi / 4.5;

// Four parabolas of equal steepness that meet at height 1. As 7.5625 is 2.75 squared, the first
// reaches 1 exactly at t = 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375.
double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Measures t from the low point of this arc: 0.6 becomes about 0.0545, which gives about
        // 0.0225 + 0.75 = 0.7725.
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The first half is the In curve at half size, the second its mirror image: 0.25 gives
            // 0.125 and 0.75 gives 0.875. The other InOut power curves are built the same way.
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InExpo:
            // At t = 0 this would give 2^-10, about 0.001, and not 0, so it relies on the pinned
            // ends.
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InBack:
            // Goes below zero before it rises: t = 0.5 gives about 0.338 - 0.425 = -0.088. OutBack
            // mirrors this with about 1.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                           : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
        case Ease::OutElastic:
            // The shift of 0.75 makes the sine -1 at t = 0, which cancels the added 1, so the
            // curve starts from 0.
            return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5
                       ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                       : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2 + 1;
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at half height: t = 0.25 gives (1 - outBounce(0.5)) / 2
            // = (1 - 0.765625) / 2, about 0.117.
            return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace

// Progress outside 0 to 1 is clamped, and the negated comparison sends a NaN to 0 as well.
double evaluatePrecise(Ease ease, double t) {
    // The ends are pinned: several curves only come within rounding of 0 or 1 there.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return curve(ease, t);
}

float evaluate(Ease ease, float t) {
    return float(evaluatePrecise(ease, t));
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view easeName(Ease ease) {
    switch (ease) {
        case Ease::Unset:
            return "Unset";
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    // A value outside the enumerators shares the name of Unset, just as curve treats both as
    // linear.
    return "Unset";
}

}  // namespace tr
