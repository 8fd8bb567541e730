/*
 * Checks single tweens: where they start, what they write on each frame, how they round, and when
 * they complete. Each test makes its own Tweens set, adds a tween with a setter into a local
 * variable and perhaps a getter for the start, and advances the set with FrameClock. Settings such
 * as the ease, from or the loops are chained on before the first tick, which is when the start
 * value is read. Writes happen on frame 0 too, so a tween of n frames writes n + 1 times.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Tweens.h"

namespace tr {
namespace {

using testing::FrameClock;
using testing::framesFor;

// The parameter is the frame step in seconds, once at double precision and once rounded to float.
class IntTweenClock : public ::testing::TestWithParam<double> {};

// The match clock counts 15 down to 1 over 14 s: a half goes to the even neighbour, so 15 shows
// for the first half second, each later number for a second, and 1 for the last half second.
TEST_P(IntTweenClock, RoundsHalvesToTheEvenNeighbour) {
    Tweens tweens;
    // Since frame 0 writes as well, the index of an entry is its frame number.
    std::vector<int> written;  // one entry per update
    auto t = tweens.tweenInt([&](int v) { written.push_back(v); }, 15, 1, 14)->setEase(Ease::Linear);
    FrameClock clock{tweens, GetParam()};
    clock.runTo(framesFor(14));

    struct Case {
        double time;
        int value;
    };
    // The exact value is 15 - time. At 0.5 s it is 14.5, which goes to 14; at 1.5 s it is 13.5,
    // which also goes to 14; at 2.5 s and 3.5 s, 12.5 and 11.5 both go to 12.
    const Case table[] = {{0, 15},   {0.25, 15}, {0.5, 14},  {0.5 + 1 / 60.0, 14},
                          {1.0, 14}, {1.5, 14},  {1.55, 13}, {2.5, 12},
                          {3.5, 12}, {4.5, 10},  {7, 8},     {12.5, 2},
                          {13.5, 2}, {13.55, 1}, {14, 1}};
    // An assertion, because the loop below indexes by frame and would run past the end of a
    // shorter list.
    ASSERT_EQ(written.size(), size_t(framesFor(14) + 1));
    for (const Case& c : table)
        EXPECT_EQ(written[size_t(framesFor(c.time))], c.value) << "at " << c.time << " s";
    EXPECT_TRUE(t->isComplete());
}

TEST_P(IntTweenClock, ASixtySecondClockStillLandsOnTheHalves) {
    Tweens tweens;
    std::map<int, int> byFrame;
    FrameClock clock{tweens, GetParam()};
    // Keyed by the frame being played, which is one more than the counter during an update.
    tweens.tweenInt([&](int v) { byFrame[clock.frame + 1] = v; }, 60, 1, 59)->setEase(Ease::Linear);
    clock.runTo(framesFor(59));
    // 60 - 58.5 = 1.5 goes to 2; one frame later it is nearer 1.
    EXPECT_EQ(byFrame[framesFor(0.5)], 60);
    // Summed as floats' worth of 1.0f / 60, 3510 frames are about 3 microseconds too long. The raw
    // value is then 1.499997, which plain rounding would turn into 1, so a near half must count as
    // a half.
    EXPECT_EQ(byFrame[framesFor(58.5)], 2);
    EXPECT_EQ(byFrame[framesFor(58.5) + 1], 1);
    EXPECT_EQ(byFrame[framesFor(59)], 1);
}

// The frame loop may hand over the step as a float; the halves and the end must not move.
INSTANTIATE_TEST_SUITE_P(Step, IntTweenClock, ::testing::Values(1.0 / 60, double(1.0f / 60)),
                         [](const ::testing::TestParamInfo<double>& info) {
                             // The float step widened to double differs from 1.0 / 60, so exact
                             // comparison tells the two apart.
                             return info.param == 1.0 / 60 ? std::string("DoubleStep")
                                                           : std::string("FloatStep");
                         });

TEST(Tween, ReadsItsStartWhenItStartsNotWhenItIsMade) {
    Tweens tweens;
    float value = 0;
    tweens.tweenFloat([&] { return value; }, [&](float v) { value = v; }, 10, 1)->setEase(Ease::Linear);
    value = 4;  // changed between making and the first update
    FrameClock clock{tweens};
    // The first tick reads 4 and writes it back. Halfway is then (4 + 10) / 2 = 7, where a start
    // read at creation would give 5.
    clock.tick();
    EXPECT_FLOAT_EQ(value, 4);
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(value, 7);
}

TEST(Tween, FromReplacesTheGetter) {
    Tweens tweens;
    float value = 100;
    // The getter's 100 is not used: the run is from 2 to 10, with 6 at the middle.
    tweens.tweenFloat([&] { return value; }, [&](float v) { value = v; }, 10, 1)
        ->from(2)
        ->setEase(Ease::Linear);
    FrameClock clock{tweens};
    clock.tick();
    EXPECT_FLOAT_EQ(value, 2);
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(value, 6);
}

TEST(Tween, FromOfAnotherKindIsIgnored) {
    Tweens tweens;
    float value = 3;
    // A float tween cannot start from a Vec3, so the start still comes from the getter and the
    // first write is 3.
    tweens.tweenFloat([&] { return value; }, [&](float v) { value = v; }, 5, 1)->from(Vec3{9, 9, 9});
    FrameClock{tweens}.tick();
    EXPECT_FLOAT_EQ(value, 3);
}

TEST(Tween, EndsExactlyOnItsEndValueOnItsLastFrame) {
    // The curves include two that overshoot. Blending 0.1f towards 0.7f can miss by a rounding
    // step, so the final write must be the end value itself.
    for (Ease ease : {Ease::Linear, Ease::InOutSine, Ease::InOutExpo, Ease::OutBack, Ease::OutElastic}) {
        Tweens tweens;
        float value = 0.1f;
        int completedOn = -1;
        FrameClock clock{tweens};
        tweens.tweenFloat([&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.7)
            ->setEase(ease)
            ->onComplete([&] { completedOn = clock.frame + 1; });
        clock.runTo(framesFor(0.7) - 1);
        EXPECT_NE(value, 0.7f) << easeName(ease);
        EXPECT_EQ(completedOn, -1) << easeName(ease);
        clock.tick();
        EXPECT_EQ(value, 0.7f) << easeName(ease);
        EXPECT_EQ(completedOn, framesFor(0.7)) << easeName(ease);
    }
}

TEST(Tween, UnsetEaseFollowsTheDefaultOfItsRunningSet) {
    Tweens tweens;
    EXPECT_EQ(tweens.defaultEase(), Ease::OutQuad);
    float a = 0, b = 0;
    // With no ease set, OutQuad applies and gives 0.75 at half time, against 0.25 for InQuad.
    tweens.tweenFloat([&](float v) { a = v; }, 0, 1, 1);
    tweens.tweenFloat([&](float v) { b = v; }, 0, 1, 1)->setEase(Ease::InQuad);
    FrameClock clock{tweens};
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);

    tweens.setDefaultEase(Ease::Linear);
    tweens.setDefaultEase(Ease::Unset);  // not an ease: ignored
    EXPECT_EQ(tweens.defaultEase(), Ease::Linear);
    float c = 0;
    tweens.tweenFloat([&](float v) { c = v; }, 0, 1, 1);
    // The new tween starts on the next frame, hence + 1 before counting 0.25 s from there.
    clock.runTo(clock.frame + framesFor(0.25) + 1);
    EXPECT_FLOAT_EQ(c, 0.25f);
}

TEST(Tween, CallsOnUpdateAfterEveryWriteAndOnCompleteOnce) {
    Tweens tweens;
    int value = 0, updates = 0, completions = 0;
    std::vector<int> seenByOnUpdate;
    tweens.tweenInt([&](int v) { value = v; }, 0, 60, 1)
        ->setEase(Ease::Linear)
        ->onUpdate([&] {
            ++updates;
            seenByOnUpdate.push_back(value);
        })
        ->onComplete([&] { ++completions; });
    FrameClock clock{tweens};
    clock.runTo(framesFor(2));
    // Frames 0 to 60 each write once. Running on to 2 s shows that nothing follows the completion.
    EXPECT_EQ(updates, framesFor(1) + 1);
    EXPECT_EQ(seenByOnUpdate.front(), 0);
    EXPECT_EQ(seenByOnUpdate[30], 30);
    EXPECT_EQ(seenByOnUpdate.back(), 60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.count(), 0);
}

TEST(Tween, EachLoopReadsItsStartAnew) {
    Tweens tweens;
    float source = 0, shown = -1;
    int completions = 0;
    // The setter writes to shown, not to source, so the second cycle's start is just what the test
    // puts there. It runs from 6 to 10 and is at 8 halfway.
    auto t = tweens.tweenFloat([&] { return source; }, [&](float v) { shown = v; }, 10, 1)
                 ->setEase(Ease::Linear)
                 ->setLoops(2)
                 ->onComplete([&] { ++completions; });
    FrameClock clock{tweens};
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(shown, 5);
    source = 6;  // read when the second cycle starts, at 1 s
    clock.runTo(framesFor(1.5));
    EXPECT_FLOAT_EQ(shown, 8);
    EXPECT_EQ(t->completedLoops(), 1);
    clock.runTo(framesFor(2));
    EXPECT_FLOAT_EQ(shown, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->completedLoops(), 2);
}

TEST(Tween, WithoutDurationWritesItsEndAtItsStart) {
    Tweens tweens;
    int value = 0, completions = 0;
    tweens.tweenInt([&] { return value; }, [&](int v) { value = v; }, 7, 0)->onComplete([&] {
        ++completions;
    });
    // Made second, so it writes after the first one in the same tick and 9 is what remains.
    tweens.tweenInt([&] { return value; }, [&](int v) { value = v; }, 9, -3);  // logged, treated as 0
    FrameClock{tweens}.tick();
    EXPECT_EQ(value, 9);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.count(), 0);
}

TEST(Tween, BlendsVectorsAndColoursPerComponent) {
    Tweens tweens;
    Vec3 v{};
    Color c{};
    tweens.tweenVec3([&](Vec3 x) { v = x; }, Vec3{0, 10, -4}, Vec3{2, 20, 4}, 1)->setEase(Ease::Linear);
    tweens.tweenColor([&](Color x) { c = x; }, Color{1, 0, 0, 1}, Color{0, 0, 1, 0}, 1)
        ->setEase(Ease::Linear);
    FrameClock clock{tweens};
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(v.x, 1);
    EXPECT_FLOAT_EQ(v.y, 15);
    // The middle of -4 and 4 is 0, where a comparison relative to the value's size leaves almost
    // no room.
    EXPECT_NEAR(v.z, 0, 1e-6);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    clock.runTo(framesFor(1));
    EXPECT_EQ(v, (Vec3{2, 20, 4}));
    EXPECT_EQ(c, (Color{0, 0, 1, 0}));
}

TEST(Tween, LongValuesKeepTheirPrecision) {
    Tweens tweens;
    int64_t value = 0;
    // Near 9e12 neighbouring floats are about a million apart, so a blend in float would lose the
    // step of 25.
    const int64_t from = 9'000'000'000'000, to = from + 100;
    tweens.tweenLong([&](int64_t v) { value = v; }, from, to, 1)->setEase(Ease::Linear);
    FrameClock clock{tweens};
    clock.runTo(framesFor(0.25));
    EXPECT_EQ(value, from + 25);
    clock.runTo(framesFor(1));
    EXPECT_EQ(value, to);
}

TEST(RoundHalfEven, TakesTheEvenNeighbourOnlyForHalves) {
    struct Case {
        double x;
        int64_t expected;
    };
    // Halves of both signs go to the even side, while 2.49 and 2.51 go to the nearest number as
    // usual.
    const Case cases[] = {{0.5, 0},  {1.5, 2},  {2.5, 2},    {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                          {2.49, 2}, {2.51, 3}, {-2.51, -3}, {7, 7},    {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.x), c.expected) << c.x;
    // The second argument is how close to a half counts as one. 2.5000004 is 4e-7 away, within
    // 1e-6, and so goes to 2; the default is tighter and gives 3.
    EXPECT_EQ(roundHalfEven(2.5000004, 1e-6), 2);
    EXPECT_EQ(roundHalfEven(2.5000004), 3);
}

}  // namespace
}  // namespace tr
