/*
 * Plays sequences frame by frame and checks when their items write, call back and complete. A test
 * places tweens, intervals and callbacks on a sequence made by Tweens, then lets FrameClock
 * advance that set and reads the floats or the log. Placing has to come before the first update,
 * since a started sequence takes no more items. The first tick plays frame 0 at time zero, and
 * framesFor turns seconds into the frame to run to.
 */
#include "platform/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Tweens.h"

namespace tr {
namespace {

using testing::FrameClock;
using testing::framesFor;

class SequenceTest : public ::testing::Test {
  protected:
    // A linear tween of `target` from 0 to 1.
    std::shared_ptr<Tween> ramp(float& target, double seconds) {
        // The setter holds a reference, so the float must outlive the tween. Tests start it at -1,
        // a value the ramp does not produce, to tell "not started" from "at 0".
        return tweens.tweenFloat([&target](float v) { target = v; }, 0, 1, seconds)->setEase(Ease::Linear);
    }

    // Declared before the clock, which is initialised from it.
    Tweens tweens;
    FrameClock clock{tweens};
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendPlaysOneItemAfterAnother) {
    float a = -1, b = -1;
    auto s = tweens.sequence()->append(ramp(a, 1))->append(ramp(b, 1));
    EXPECT_DOUBLE_EQ(s->duration(), 2);
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, -1);  // not started: nothing written yet
    clock.runTo(framesFor(1.5));
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, JoinRunsAlongsideThePreviousStep) {
    float a = -1, b = -1, c = -1;
    // b starts with a at 0 and ends at 0.5, but c waits for the end of the longer one, at 1, so
    // the total is 2.
    auto s = tweens.sequence()->append(ramp(a, 1))->join(ramp(b, 0.5))->append(ramp(c, 1));
    EXPECT_DOUBLE_EQ(s->duration(), 2);
    clock.runTo(framesFor(0.25));
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    clock.runTo(framesFor(0.75));
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, -1);
    clock.runTo(framesFor(1.5));
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(SequenceTest, JoinAfterAnIntervalStartsWithTheInterval) {
    float a = -1, b = -1;
    // The interval is the previous step here, so b runs from 1 to 2 and is halfway at 1.5. The
    // interval still ends at 3.
    auto s = tweens.sequence()->append(ramp(a, 1))->appendInterval(2)->join(ramp(b, 1));
    EXPECT_DOUBLE_EQ(s->duration(), 3);
    clock.runTo(framesFor(1.5));
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, InsertPlacesAnItemAtAnAbsoluteTime) {
    float a = -1, b = -1, c = -1;
    // Inserting at 0 leaves the length at 2. Inserting at 3 leaves a gap from 2 to 3 and moves the
    // end to 4.
    auto s = tweens.sequence()->append(ramp(a, 2))->insert(0, ramp(b, 1))->insert(3, ramp(c, 1));
    EXPECT_DOUBLE_EQ(s->duration(), 4);
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    clock.runTo(framesFor(2.5));
    EXPECT_FLOAT_EQ(c, -1);
    clock.runTo(framesFor(3.5));
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(SequenceTest, CallbacksAtTheSameMomentRunInTheOrderPlaced) {
    // Time decides first and the order of placing breaks ties: "e" is inserted at 0 but placed
    // last, so it follows "a" and "b", and "d" follows "c" at 0.5. Completion comes after them
    // all.
    tweens.sequence()
        ->appendCallback([&] { log.push_back("a"); })
        ->appendCallback([&] { log.push_back("b"); })
        ->appendInterval(0.5)
        ->appendCallback([&] { log.push_back("c"); })
        ->insertCallback(0.5, [&] { log.push_back("d"); })
        ->insertCallback(0, [&] { log.push_back("e"); })
        ->onComplete([&] { log.push_back("done"); });
    clock.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "e"}));
    clock.runTo(framesFor(0.5) - 1);
    EXPECT_EQ(log.size(), 3u);
    clock.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "e", "c", "d", "done"}));
}

// The parameter is the frame step. 1.0f / 60 widened to double is slightly more than 1.0 / 60, and
// the error adds up over a long run without being allowed to shift the completing frame.
class SequenceLength : public SequenceTest, public ::testing::WithParamInterface<double> {};

// Made at game time T, it completes on the first frame at or after T + its duration.
TEST_P(SequenceLength, CompletesOnTheFrameItsDurationIsReached) {
    for (double seconds : {0.5, 0.7, 1.0, 3.5, 15.0, 61.0}) {
        Tweens local;
        FrameClock c{local, GetParam()};
        int completedOn = -1;
        // During an update the clock's counter still holds the previous frame, so + 1 gives the
        // frame being played.
        local.sequence()->appendInterval(seconds)->onComplete([&] { completedOn = c.frame + 1; });
        c.runTo(framesFor(seconds) + 5);
        EXPECT_EQ(completedOn, framesFor(seconds)) << seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Step, SequenceLength, ::testing::Values(1.0 / 60, double(1.0f / 60)));

// The countdown's shape: "READY" for half a second, then a digit every second.
TEST_F(SequenceTest, CountdownShowsEachDigitOnItsFrame) {
    std::vector<std::pair<int, std::string>> shown;
    auto show = [&](std::string text) { shown.emplace_back(clock.frame + 1, std::move(text)); };
    auto s = tweens.sequence()->setTag("17");
    // Shown before the first tick, when the counter is still -1, so it is recorded as frame 0.
    show("READY");
    s->appendInterval(0.5);
    for (int k = 2; k >= 0; --k) {
        // k is copied because the callback runs after the loop has ended; show outlives the
        // sequence's run and is taken by reference.
        s->appendCallback([&show, k] { show(std::to_string(k + 1)); });
        s->appendInterval(1);
        s->appendCallback([&show, k] { show(std::to_string(k)); });
    }
    s->onComplete([&] { show(""); });
    clock.runTo(framesFor(4));
    // A digit is written at the end of one second and again at the start of the next, so it
    // appears twice on one frame: k = 2 ends with "2" at frame 90 and k = 1 begins with "2" there.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "READY"}, {30, "3"}, {90, "2"}, {90, "2"}, {150, "1"}, {150, "1"}, {210, "0"}, {210, ""}};
    EXPECT_EQ(shown, expected);
}

TEST_F(SequenceTest, WhatIsMadeDuringAnUpdateStartsInThatUpdate) {
    int clockStartedOn = -1, timedOutOn = -1;
    std::vector<int> clockValues;
    // The timer is made inside the completion at 3.5 s and must write 15 in that same update. If
    // it waited a frame, its end at 3.5 + 14 + 1 = 18.5 s would be a frame late as well.
    tweens.sequence()->appendInterval(3.5)->onComplete([&] {
        auto timer = tweens.sequence();
        timer->append(tweens
                          .tweenInt(
                              [&](int v) {
                                  if (clockValues.empty()) clockStartedOn = clock.frame + 1;
                                  clockValues.push_back(v);
                              },
                              15, 1, 14)
                          ->setEase(Ease::Linear));
        timer->appendInterval(1);
        timer->onComplete([&] { timedOutOn = clock.frame + 1; });
    });
    clock.runTo(framesFor(3.5 + 15) + 5);
    EXPECT_EQ(clockStartedOn, framesFor(3.5));
    EXPECT_EQ(clockValues.front(), 15);
    EXPECT_EQ(clockValues.back(), 1);
    EXPECT_EQ(timedOutOn, framesFor(3.5 + 15));
}

TEST_F(SequenceTest, ATweenPlacedInASequenceOnlyPlaysThere) {
    float a = -1;
    auto t = ramp(a, 1);
    auto s = tweens.sequence()->appendInterval(1)->append(t);
    EXPECT_TRUE(t->isNested());
    // Once placed, the tween is driven by its sequence and no longer counts as an entry of its
    // own.
    EXPECT_EQ(tweens.count(), 1);
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(a, -1);
    clock.runTo(framesFor(1.5));
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, EndlessLoopRunsItsCallbacksEveryCycleAndReadsStartsAnew) {
    float x = 0;
    int cycles = 0;
    // The callback sets x before the tween reads its start at the same moment. In cycle 2 the
    // start is -20, so halfway to 10 is -5.
    tweens.sequence()
        ->appendCallback([&] { x = float(-10 * cycles++); })
        ->append(tweens.tweenFloat([&] { return x; }, [&](float v) { x = v; }, 10, 1)->setEase(Ease::Linear))
        ->appendInterval(0.5)
        ->setLoops(-1);
    clock.tick();
    EXPECT_EQ(cycles, 1);
    for (int cycle = 0; cycle < 4; ++cycle) {
        const int start = framesFor(1.5 * cycle);
        clock.runTo(start + framesFor(0.5));
        EXPECT_EQ(cycles, cycle + 1);
        // From this cycle's start value -10 * cycle, halfway to 10.
        EXPECT_NEAR(x, (-10.0f * cycle + 10) / 2, 1e-4) << "cycle " << cycle;
    }
    EXPECT_EQ(tweens.count(), 1);
}

TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
    float a = -1;
    // The inner sequence ends at 0.5 + 1 = 1.5 s, and its own completion runs before the outer
    // callback placed at that same moment.
    auto inner = tweens.sequence()
                     ->append(ramp(a, 1))
                     ->appendCallback([&] { log.push_back("inner end"); })
                     ->onComplete([&] { log.push_back("inner complete"); });
    tweens.sequence()
        ->appendInterval(0.5)
        ->append(inner)
        ->appendCallback([&] { log.push_back("outer"); })
        ->onComplete([&] { log.push_back("outer complete"); });
    EXPECT_EQ(tweens.count(), 1);
    clock.runTo(framesFor(1));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(log.empty());
    clock.runTo(framesFor(1.5));
    EXPECT_EQ(log, (std::vector<std::string>{"inner end", "inner complete", "outer", "outer complete"}));
}

TEST_F(SequenceTest, ALongFrameStillMeetsItemsInTimeOrder) {
    float a = -1;
    tweens.sequence()
        ->append(ramp(a, 1)->onComplete([&] { log.push_back("tween done at " + std::to_string(a)); }))
        ->insertCallback(0.5, [&] { log.push_back("half at " + std::to_string(a)); })
        ->appendCallback([&] { log.push_back("end"); });
    clock.tick();
    // One update covers the whole sequence, yet the callback at 0.5 must see a at 0.5. The tween
    // therefore has to be brought up to each callback's time, not straight to its end.
    tweens.update(5);
    EXPECT_EQ(log, (std::vector<std::string>{"half at 0.500000", "tween done at 1.000000", "end"}));
}

TEST_F(SequenceTest, RefusesWhatItCannotPlay) {
    float a = -1;
    auto t = ramp(a, 1);
    auto s = tweens.sequence()->append(t);
    // A refused item adds no length, so the durations below show whether it was taken.
    auto other = tweens.sequence()->append(t);  // already placed
    EXPECT_DOUBLE_EQ(other->duration(), 0);
    s->append(s);
    s->append(nullptr);
    auto outer = tweens.sequence()->append(s);
    s->append(outer);  // would hold itself
    EXPECT_DOUBLE_EQ(s->duration(), 1);

    clock.tick();
    outer->appendInterval(5);  // already started
    EXPECT_DOUBLE_EQ(outer->duration(), 1);
    // The tick after this is what starts the tween; t above had not started and could still be
    // placed.
    auto started = ramp(a, 1);
    clock.tick();
    auto late = tweens.sequence()->append(started);  // already playing on its own
    EXPECT_DOUBLE_EQ(late->duration(), 0);
    EXPECT_FALSE(started->isNested());
}

TEST_F(SequenceTest, AnEmptySequenceCompletesAtItsStart) {
    int completions = 0;
    // With no length, the callback, the completion and the removal all happen in the first tick.
    tweens.sequence()->appendCallback([&] { log.push_back("cb"); })->onComplete([&] { ++completions; });
    clock.tick();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(SequenceTest, AnEndlessZeroLengthLoopRunsOnceAFrame) {
    int runs = 0;
    // A cycle takes no time, so looping until time runs out would never leave the update. One
    // cycle a frame gives 10 runs for frames 0 to 9.
    tweens.sequence()->appendCallback([&] { ++runs; })->setLoops(-1);
    clock.runTo(9);
    EXPECT_EQ(runs, 10);
}

}  // namespace
}  // namespace tr
