/*
 * Steps an Engine by hand and checks what happens within a frame and when. Each step moves time on
 * by a fixed amount, so the tests count frames and wait for nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tr {
namespace {

class Plain : public Component {};

TEST(FrameLoop, RunsDelayedActionsBeforeTweensAndTheQueueAfterThem) {
    Engine engine;
    auto& owner = engine.scene().create("o").addComponent<Plain>();
    std::vector<std::string> order;
    owner.delay(0, [&] { order.push_back("delay"); });
    engine.tweens().sequence()->appendCallback([&] { order.push_back("tween"); });
    engine.mainThread().post([&] { order.push_back("queue"); });
    engine.step();
    EXPECT_EQ(order, (std::vector<std::string>{"delay", "tween", "queue"}));
}

TEST(FrameLoop, ASequenceStartedInAFrameCompletesExactlyItsLengthLater) {
    Engine engine;
    // Moves the clock off zero, so that a length measured from the engine's start would be
    // noticed.
    for (int i = 0; i < 7; ++i)
        engine.step();
    double startedAt = engine.time().time();
    double doneAt = -1;
    engine.tweens().sequence()->appendInterval(3.5)->onComplete([&] { doneAt = engine.time().time(); });
    // 3.5 seconds take about 210 steps of 1/60; the limit of 400 makes a sequence that never
    // completes fail with doneAt still at -1 instead of hanging.
    for (int i = 0; i < 400 && doneAt < 0; ++i)
        engine.step();
    EXPECT_NEAR(doneAt - startedAt, 3.5 + Engine::kFixedStep, 1e-9);  // created after this frame's tweens ran
}

TEST(FrameLoop, PausedAppStopsTweensWithoutACatchUpJump) {
    Engine engine;
    auto& target = engine.scene().create("t");
    float y = 0;
    engine.tweens()
        .tweenFloat([&](float v) { y = v; }, 0.0f, 100.0f, 1.0)
        ->setEase(Ease::Linear)
        ->setTarget(Handle<Object>(&target));
    for (int i = 0; i < 30; ++i)
        engine.step();
    float before = y;
    engine.setAppPaused(true);
    for (int i = 0; i < 300; ++i)
        engine.step();
    EXPECT_FLOAT_EQ(y, before);
    engine.setAppPaused(false);
    engine.step();
    // One step of a linear second from 0 to 100 adds about 1.67. The 300 paused steps are worth
    // five seconds, so a catch-up would have ended at 100.
    EXPECT_NEAR(y, before + 100.0f / 60, 1e-3);
}

}  // namespace
}  // namespace tr
