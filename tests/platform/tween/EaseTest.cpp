/*
 * Checks the easing curves through their two entry points, evaluate in float and evaluatePrecise
 * in double. One parameterised suite asks the same things of each listed curve: exact ends,
 * clamping and no jumps. A second suite ties the In, Out and InOut forms of a family to each other
 * by symmetry. The plain tests at the end pin single values worked out by hand, and show which
 * curves may leave the range 0 to 1.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tr {
namespace {

// The list is kept by hand, so a new ease is covered by the EveryEase suite only once it is added
// here. Unset is included and has to behave as a full curve too.
const std::vector<Ease> kAllEases = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Unset};

class EveryEase : public ::testing::TestWithParam<Ease> {};

// Equality is exact on purpose of the ends: the InExpo shape 2^(10t - 10) gives 1/32 at 0.5 but
// about 0.00098 at 0, so a bare formula would not pass.
TEST_P(EveryEase, StartsExactlyAtZeroAndEndsExactlyAtOne) {
    EXPECT_EQ(evaluate(GetParam(), 0.0f), 0.0f);
    EXPECT_EQ(evaluate(GetParam(), 1.0f), 1.0f);
    EXPECT_EQ(evaluatePrecise(GetParam(), 0.0), 0.0);
    EXPECT_EQ(evaluatePrecise(GetParam(), 1.0), 1.0);
}

TEST_P(EveryEase, HoldsItsEndsOutsideTheRange) {
    EXPECT_EQ(evaluate(GetParam(), -0.5f), 0.0f);
    EXPECT_EQ(evaluate(GetParam(), 1.5f), 1.0f);
    // NaN compares false with everything, so a clamp built only from t < 0 and t > 1 would let it
    // through; it must give 0.
    EXPECT_EQ(evaluate(GetParam(), std::nanf("")), 0.0f);
}

TEST_P(EveryEase, IsContinuousInsideTheRange) {
    // No jump larger than a curve this steep could make between neighbouring samples.
    constexpr int kSamples = 2000;
    double previous = evaluatePrecise(GetParam(), 0.0);
    for (int i = 1; i <= kSamples; ++i) {
        double value = evaluatePrecise(GetParam(), double(i) / kSamples);
        // Samples are 0.0005 apart, so a limit of 0.02 allows a slope of up to 40.
        EXPECT_LT(std::fabs(value - previous), 0.02) << "at " << double(i) / kSamples;
        previous = value;
    }
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::ValuesIn(kAllEases),
                         [](const ::testing::TestParamInfo<tr::Ease>& info) {
                             // GoogleTest needs unique test names of letters, digits and
                             // underscores, so two eases may not share a name.
                             return std::string(easeName(info.param));
                         });

struct Pair {
    Ease in, out, inOut;
    bool inOutHalvesIn = true;  // the Back pair overshoots more over each half
};

class EasePairs : public ::testing::TestWithParam<Pair> {};

TEST_P(EasePairs, OutMirrorsInAndInOutJoinsThemAtTheMiddle) {
    const Pair p = GetParam();
    for (double t : {0.1, 0.25, 0.4, 0.6, 0.8, 0.95}) {
        // For Quad at t = 0.25, Out is 1 - 0.75 * 0.75 = 0.4375.
        EXPECT_NEAR(evaluatePrecise(p.out, t), 1 - evaluatePrecise(p.in, 1 - t), 1e-9) << t;
        // The first half is the In curve squeezed into half the time and half the way.
        if (t < 0.5 && p.inOutHalvesIn) {
            // For Quad at t = 0.25, InOut is In(0.5) / 2 = 0.125.
            EXPECT_NEAR(evaluatePrecise(p.inOut, t), evaluatePrecise(p.in, 2 * t) / 2, 1e-9) << t;
        }
    }
    EXPECT_NEAR(evaluatePrecise(p.inOut, 0.5), 0.5, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Ease, EasePairs,
                         ::testing::Values(Pair{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                                           Pair{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                                           Pair{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                                           Pair{Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                                           Pair{Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
                                           Pair{Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                                           Pair{Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}));

TEST(Ease, KnownValues) {
    const double pi = std::numbers::pi;
    struct Case {
        Ease ease;
        double t, expected;
    };
    // Each expected value comes from the curve's formula. InOutCubic at 0.75 is 1 - 4 * 0.25^3 =
    // 0.9375, and OutElastic at 0.1 is 1 + 0.5 * sin(30 degrees) = 1.25.
    const Case cases[] = {
        {Ease::Linear, 0.25, 0.25},
        {Ease::Unset, 0.25, 0.25},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::InOutCubic, 0.75, 0.9375},
        {Ease::InQuart, 0.5, 0.0625},
        {Ease::InSine, 0.5, 1 - std::cos(pi / 4)},
        {Ease::InOutSine, 0.25, (1 - std::cos(pi / 4)) / 2},
        {Ease::InOutSine, 0.75, (1 - std::cos(3 * pi / 4)) / 2},
        {Ease::InExpo, 0.5, 1.0 / 32},
        {Ease::InOutExpo, 0.25, 1.0 / 64},
        {Ease::InOutExpo, 0.75, 1 - 1.0 / 64},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::InBack, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},
        {Ease::OutElastic, 0.1, 1 + std::pow(2, -1) * std::sin((1 - 0.75) * 2 * pi / 3)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(evaluatePrecise(c.ease, c.t), c.expected, 1e-12) << easeName(c.ease) << " at " << c.t;
        // The tolerance is wider because both t and the result are rounded to float.
        EXPECT_NEAR(evaluate(c.ease, float(c.t)), c.expected, 1e-6) << easeName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInRange) {
    // InBack at 0.3 is about 0.073 - 0.153 = -0.08, near the bottom of its dip.
    EXPECT_LT(evaluatePrecise(Ease::InBack, 0.3), 0.0);
    EXPECT_GT(evaluatePrecise(Ease::OutBack, 0.7), 1.0);
    EXPECT_GT(evaluatePrecise(Ease::OutElastic, 0.15), 1.0);
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::InOutExpo, Ease::OutBounce})
        for (int i = 0; i <= 100; ++i) {
            double v = evaluatePrecise(e, i / 100.0);
            EXPECT_GE(v, 0.0) << easeName(e);
            EXPECT_LE(v, 1.0) << easeName(e);
        }
}

}  // namespace
}  // namespace tr
