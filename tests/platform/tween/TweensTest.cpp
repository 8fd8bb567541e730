/*
 * Drives tweens and sequences through a running set one fixed 1/60 s step at a time and checks
 * what stops, what still fires and in which order. Each fixture test fills the set through ramp()
 * or sequence(), moves it on with the frame clock, then reads the animated floats and the lines
 * that callbacks left in the log. Floats start at -1, so a value no tween has written differs from
 * a tween's start at 0. Kills come from outside an update as well as from inside callbacks, where
 * the set is being walked at that moment.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

using testing::FrameClock;
using testing::framesFor;

class TweensTest : public ::testing::Test {
  protected:
    // The setter keeps a reference to the float, so the float must live as long as the tween can
    // still write to it. With linear easing the value is elapsed time over duration: 0.5 s into a
    // 1 s ramp gives 0.5.
    std::shared_ptr<Tween> ramp(float& target, double seconds) {
        return tweens.tweenFloat([&target](float v) { target = v; }, 0, 1, seconds)->setEase(Ease::Linear);
    }
    void note(std::string what) { log.push_back(std::move(what)); }

    Tweens tweens;
    // Holds a reference to the set above it, so it has to be declared after it.
    FrameClock clock{tweens};
    std::vector<std::string> log;
};

TEST_F(TweensTest, KillByTagStopsWithoutAnyCallback) {
    float a = -1;
    tweens.sequence()
        ->setTag("12")
        ->append(ramp(a, 1)->onComplete([&] { note("tween complete"); }))
        ->appendCallback([&] { note("callback"); })
        ->onComplete([&] { note("complete"); });
    // Runs frames 0 to 30. Frame 0 is at elapsed 0, so frame 30 is at 0.5 s and the ramp stands at
    // 0.5.
    clock.runTo(framesFor(0.5));
    EXPECT_TRUE(tweens.isTweening("12"));
    // Counts the sequence alone; the ramp inside it is not a separate hit.
    EXPECT_EQ(tweens.kill("12"), 1);
    EXPECT_FALSE(tweens.isTweening("12"));
    EXPECT_EQ(tweens.count(), 0);
    // Runs well past the 1 s at which the ramp, the callback and the completion would have come.
    clock.runTo(framesFor(3));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.kill(""), 0);
}

TEST_F(TweensTest, KillWithCompleteSetsATweenToItsEndAndCompletesIt) {
    float a = -1;
    int completions = 0;
    ramp(a, 1)->setTag("t")->onComplete([&] { ++completions; });
    clock.runTo(framesFor(0.25));
    // At frame 15 the value is 0.25. The jump to 1 and the completion both happen inside this
    // call, with no further update.
    tweens.kill("t", true);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(completions, 1);
    clock.runTo(framesFor(2));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, KillWithCompleteFinishesWhatIsLeftOfASequenceInOrder) {
    float a = -1, b = -1;
    // The pointer is kept so the sequence can still be asked for its state after it has left the
    // set.
    auto s = tweens.sequence()
                 ->setTag("s")
                 ->appendCallback([&] { note("first"); })
                 ->append(ramp(a, 1))
                 ->appendCallback([&] { note("second at " + std::to_string(a)); })
                 ->append(ramp(b, 1))  // not started yet when killed
                 ->appendCallback([&] { note("third at " + std::to_string(b)); })
                 ->onComplete([&] { note("complete"); });
    clock.runTo(framesFor(0.5));
    // "first" was logged when the sequence started. This call plays the rest in order: a goes to
    // 1, the second callback, b from start to end, the third callback, the completion. The logged
    // numbers prove each ramp was at its end before the callback behind it ran.
    tweens.kill("s", true);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first", "second at 1.000000", "third at 1.000000", "complete"}));
    EXPECT_TRUE(s->isComplete());
    clock.runTo(framesFor(3));
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TweensTest, KillWithCompleteBeforeTheFirstUpdateStillRunsEverything) {
    float a = -1;
    tweens.sequence()->setTag("s")->append(ramp(a, 1))->appendCallback([&] { note("cb"); })->onComplete([&] {
        note("complete");
    });
    // No update has happened, so this one call has to start the sequence as well as finish it.
    tweens.kill("s", true);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "complete"}));
}

// Restarting an animation: stop the one with the node's tag, start a new one with that tag.
TEST_F(TweensTest, ANewSequenceUnderAKilledTagIsTheOnlyOneThatRuns) {
    // The name is captured by copy because the parameter refers to a temporary string that is gone
    // before the callbacks run. On the first call there is nothing to kill yet.
    auto start = [&](const std::string& name) {
        tweens.kill("42");
        tweens.sequence()
            ->setTag("42")
            ->appendInterval(0.5)
            ->appendCallback([&, name] { note(name + " callback"); })
            ->onComplete([&, name] { note(name + " complete"); });
    };
    start("old");
    clock.runTo(framesFor(0.25));
    start("new");
    clock.runTo(framesFor(2));
    EXPECT_EQ(log, (std::vector<std::string>{"new callback", "new complete"}));
}

TEST_F(TweensTest, ASequenceCanKillItselfFromItsOwnCallback) {
    tweens.sequence()
        ->setTag("self")
        ->appendInterval(0.5)
        ->appendCallback([&] {
            note("a");
            // The next callback and the completion are due at this same instant, so the sequence
            // has to notice its own death before going on to them.
            tweens.kill("self");
        })
        ->appendCallback([&] { note("b"); })
        ->onComplete([&] { note("complete"); });
    clock.runTo(framesFor(2));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(TweensTest, KilledFromACallbackItNeverRunsAgainInThatUpdate) {
    // The victim is later in the running set and due at the same moment as the killer.
    tweens.sequence()->appendInterval(0.5)->appendCallback([&] {
        note("killer");
        tweens.kill("victim");
    });
    float a = -1;
    ramp(a, 2)->setTag("victim")->onUpdate([&] {
        // The clock counts a frame only after its update returns, so inside a callback the current
        // frame is clock.frame + 1. Frame 30 is the one in which the killer fires.
        if (clock.frame + 1 >= framesFor(0.5)) note("victim update");
    });
    clock.runTo(framesFor(1));
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
    // The last write comes from frame 29: 29 / 60 / 2 = 0.2417, while frame 30 would give 0.25.
    EXPECT_LT(a, 0.25f);
}

TEST_F(TweensTest, CompletingItselfFromItsOwnCallbackRunsTheRestOnce) {
    tweens.sequence()
        ->setTag("s")
        ->appendInterval(0.5)
        ->appendCallback([&] {
            note("a");
            // The rest, including the 1 s interval, plays inside this call while the outer pass is
            // still at callback "a". When control returns there, it must not play "b" and "c" a
            // second time.
            tweens.kill("s", true);
        })
        ->appendCallback([&] { note("b"); })
        ->appendInterval(1)
        ->appendCallback([&] { note("c"); })
        ->onComplete([&] { note("complete"); });
    clock.runTo(framesFor(3));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "complete"}));
}

TEST_F(TweensTest, KillAllFromAnOnUpdateStopsEverythingAndNewOnesStillStart) {
    float a = -1, b = -1, c = -1;
    ramp(a, 1)->onUpdate([&] {
        // The count is 2 only while a and b both run, so the kill and the new ramp happen once, at
        // frame 30.
        if (a >= 0.5f && tweens.count() == 2) {
            EXPECT_EQ(tweens.killAll(), 2);
            ramp(c, 1);
        }
    });
    ramp(b, 1);
    clock.runTo(framesFor(0.5));
    // Taken as it stands after the kill, so the check does not depend on whether b had its turn in
    // frame 30.
    const float frozenB = b;
    clock.runTo(framesFor(1));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, frozenB);
    // Started at frame 30 and read at frame 60, so 30 frames of a 1 s ramp.
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweensTest, ACallbackThatStartsTheSameTagAgainFromItsCompletion) {
    int rounds = 0;
    // A std::function, because the completion has to call the same function again by name. It is
    // captured by reference and must outlive the rounds.
    std::function<void()> startRound = [&] {
        tweens.kill("loop");
        tweens.sequence()->setTag("loop")->appendInterval(1)->onComplete([&] {
            if (++rounds < 3) startRound();
        });
    };
    startRound();
    clock.runTo(framesFor(10));
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(tweens.isTweening("loop"));
}

TEST_F(TweensTest, KillTargetStopsOnlyTheTweensOfThatObject) {
    Engine engine;
    auto& one = engine.scene().create("one");
    auto& two = engine.scene().create("two");
    float a = -1, b = -1;
    ramp(a, 1)->setTarget(&one);
    tweens.sequence()->append(ramp(b, 1))->setTarget(&two);
    clock.runTo(framesFor(0.5));
    EXPECT_EQ(tweens.killTarget(&one), 1);
    // The ramp inside the second sequence was given no target, and null still matches nothing.
    EXPECT_EQ(tweens.killTarget(nullptr), 0);
    clock.runTo(framesFor(1));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweensTest, CountsWhatPlaysOnItsOwnUntilItEnds) {
    float a = -1, b = -1;
    ramp(a, 1);
    tweens.sequence()->append(ramp(b, 2));
    // Three animations exist, but the ramp inside the sequence is played by it and does not count.
    EXPECT_EQ(tweens.count(), 2);
    clock.runTo(framesFor(1));
    EXPECT_EQ(tweens.count(), 1);
    clock.runTo(framesFor(2));
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweensTest, KillAllWithCompleteCompletesEachOne) {
    float a = -1, b = -1;
    ramp(a, 1)->onComplete([&] { note("a"); });
    tweens.sequence()->append(ramp(b, 2))->onComplete([&] { note("s"); });
    clock.tick();
    EXPECT_EQ(tweens.killAll(true), 2);
    // Completions follow the order of creation.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "s"}));
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweensTest, AKilledItemInsideASequenceIsSkippedAndTheRestPlaysOn) {
    float a = -1, b = -1;
    auto t = ramp(a, 1);
    // join() starts b together with a, so b can go on to its end at 1 s after a is killed halfway.
    tweens.sequence()->append(t)->join(ramp(b, 1))->onComplete([&] { note("complete"); });
    clock.runTo(framesFor(0.5));
    t->kill();
    clock.runTo(framesFor(1));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(TweensTest, LetsGoOfFinishedSequencesThatHoldThemselves) {
    std::weak_ptr<Sequence> watched;
    {
        auto s = tweens.sequence()->appendInterval(0.1);
        // The sequence holds a handler that holds the sequence, a cycle that reference counts
        // alone never free. It expires only if the handler is let go after the end.
        s->onComplete([s] { (void)s; });
        watched = s;
    }
    clock.runTo(framesFor(0.5));
    EXPECT_TRUE(watched.expired());
}

TEST_F(TweensTest, UpdateFromInsideACallbackIsRefused) {
    int ticks = 0;
    float a = -1;
    ramp(a, 1)->onUpdate([&] {
        ++ticks;
        // If accepted, each call would add half a second and the ramp would be over almost at
        // once.
        tweens.update(0.5);
    });
    clock.runTo(framesFor(0.5));
    EXPECT_FLOAT_EQ(a, 0.5f);
    // Frames 0 to 30 are 31 updates.
    EXPECT_EQ(ticks, framesFor(0.5) + 1);
}

TEST_F(TweensTest, DestroyingTheRunningSetStopsWhatItHeld) {
    float a = -1;
    std::shared_ptr<Tween> kept;
    {
        Tweens other;
        // The pointer outlives the set. The one update is at elapsed 0, so a is 0 and must stay
        // there, not jump to 1, when the tween is told to complete later.
        kept = other.tweenFloat([&](float v) { a = v; }, 0, 1, 1);
        other.update(testing::kStep);
    }
    EXPECT_TRUE(kept->isKilled());
    kept->kill(true);  // no longer anything to complete
    EXPECT_FLOAT_EQ(a, 0);
}

}  // namespace
}  // namespace tr
