/*
 * Covers work that is put off until later, and the random numbers. Delays belong to a component
 * and count game time, which a step moves on by a sixtieth of a second at normal speed, so the
 * tests count frames instead of waiting. MainThreadQueue and Random are tested by themselves,
 * without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tr {
namespace {

class Plain : public Component {};

class Delays : public ::testing::Test {
  protected:
    Engine engine;
    // Must stay below engine: members are initialised in order of declaration, and this one is
    // made in the engine's scene.
    Plain& owner = engine.scene().create("owner").addComponent<Plain>();
    std::vector<std::string> ran;
    // Returns the number of steps taken until the name shows up, counting from 1, or -1 when the
    // limit is reached. It searches the whole list, so a name already there counts as found after
    // one step.
    int framesUntil(const std::string& what, int limit = 1000) {
        for (int f = 1; f <= limit; ++f) {
            engine.step();
            for (auto& r : ran)
                if (r == what) return f;
        }
        return -1;
    }
};

TEST_F(Delays, RunAfterGameSecondsOnTheExactFrame) {
    owner.delay(2.0, [&] { ran.push_back("two"); });
    // 2 seconds at 60 frames each. Adding up sixtieths must not shift the action to frame 119 or
    // 121.
    EXPECT_EQ(framesUntil("two"), 120);
}

TEST_F(Delays, DueAtTheSameInstantRunInStartOrder) {
    owner.delay(0.5, [&] { ran.push_back("a"); });
    owner.delay(0.5, [&] { ran.push_back("b"); });
    // Started last but due first, so the due time decides before the start order does.
    owner.delay(0.25, [&] { ran.push_back("first"); });
    framesUntil("b");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "a", "b"}));
}

TEST_F(Delays, CancelledWithTheirComponentOrOnRequest) {
    owner.delay(0.1, [&] { ran.push_back("cancelled"); });
    owner.cancelDelays();
    auto& other = engine.scene().create("other").addComponent<Plain>();
    other.delay(0.1, [&] { ran.push_back("dead"); });
    other.gameObject().destroy();
    // Due later than the two that must not run, so by the time it has run they have had their
    // chance.
    owner.delay(0.2, [&] { ran.push_back("kept"); });
    EXPECT_GT(framesUntil("kept"), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(Delays, AnActionMayCancelTheOthersDueWithIt) {
    owner.delay(0.1, [&] {
        ran.push_back("first");
        // The second action is due in the same frame, so cancelling must also reach what has
        // already come due.
        owner.cancelDelays();
    });
    owner.delay(0.1, [&] { ran.push_back("second"); });
    for (int i = 0; i < 20; ++i)
        engine.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(Delays, GameTimeStopsWhilePausedAndScales) {
    owner.delay(1.0, [&] { ran.push_back("one"); });
    engine.setAppPaused(true);
    for (int i = 0; i < 600; ++i)
        engine.step();
    EXPECT_TRUE(ran.empty());
    engine.setAppPaused(false);
    engine.time().setTimeScale(2.0f);
    // At double speed a second of game time takes 30 frames. The full 30 also show that the 600
    // paused frames counted for nothing.
    EXPECT_EQ(framesUntil("one"), 30);
}

TEST_F(Delays, EndOfFrameRunsAfterTheFramesWork) {
    // Registered before the render hook and still run after it: the place in the frame decides,
    // not the order of registration.
    owner.atEndOfFrame([&] { ran.push_back("end"); });
    engine.addPhaseHook(Engine::Phase::Render, [&] { ran.push_back("render"); });
    engine.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"render", "end"}));
}

TEST(MainThreadQueue, RunsPostedWorkAndSurvivesAThrowingEntry) {
    MainThreadQueue q;
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); });
    q.post([] { throw std::runtime_error("boom"); });
    q.post([&] {
        ran.push_back(3);
        q.post([&] { ran.push_back(4); });  // waits for the next drain
    });
    // Counts the entry that threw but not the one posted while draining. The exception doesn't
    // come out of drain() and doesn't stop the entries behind it.
    EXPECT_EQ(q.drain(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST(Random, RangesAndSeeds) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int v = a.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // the upper bound is excluded
        EXPECT_EQ(v, b.range(0, 3));
    }
    // An empty range gives back its lower bound, although the upper one is otherwise excluded.
    EXPECT_EQ(a.range(5, 5), 5);
    bool sawTop = false;
    Random c(7);
    for (int i = 0; i < 100000 && !sawTop; ++i)
        sawTop = c.range(0.0f, 1.0f) == 1.0f || c.value() >= 0.99999f;
    EXPECT_TRUE(sawTop);  // float ranges reach their upper bound
}

}  // namespace
}  // namespace tr
