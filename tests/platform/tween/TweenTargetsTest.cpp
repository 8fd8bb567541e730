/*
 * Checks the shortcuts that tween a scene object's position, scale and opacity, or a value tied to
 * a component. Objects live in a real Engine scene, while the tweens advance only through
 * FrameClock, so engine time plays no part. The early tests look at the values written and at
 * shortcuts combined in a sequence. The later ones cover lifetime: what stops when a target is
 * destroyed, what plays on, and what can be killed by its target.
 */
#include "platform/tween/TweenTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Fadeable.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {

using testing::FrameClock;
using testing::framesFor;

// A component with an opacity, as a label or a group fader has.
class FadingLabel : public Component, public Fadeable {
  public:
    float alpha() const override { return alpha_; }
    void setAlpha(float a) override { alpha_ = a; }
    Object& fadeTarget() override { return *this; }

    // Written by the setter in the counting test below.
    int number = 0;

  private:
    float alpha_ = 1;
};

class TweenTargetsTest : public ::testing::Test {
  protected:
    // Declared first so that it is destroyed last: the tweens go before the scene objects they
    // point to.
    Engine engine;
    Tweens tweens;
    FrameClock clock{tweens};
    std::vector<std::string> log;
};

TEST_F(TweenTargetsTest, MoveLocalYChangesOnlyTheHeight) {
    auto& node = engine.scene().create("curtain");
    node.rect().setLocalPosition({5, -480, 2});
    // InOutSine is at one half at half time, so 0.35 s into 0.7 s the height is -240.
    moveLocalY(tweens, node.rect(), 0, 0.7)->setEase(Ease::InOutSine);
    clock.runTo(framesFor(0.35));
    EXPECT_FLOAT_EQ(node.rect().localPosition().y, -240);
    // x and z change in mid-tween and must survive, so a write may replace only y in the current
    // position, not put back one remembered from the start.
    node.rect().setLocalPosition({7, node.rect().localPosition().y, 3});  // moved aside meanwhile
    clock.runTo(framesFor(0.7));
    EXPECT_EQ(node.rect().localPosition(), (Vec3{7, 0, 3}));
}

TEST_F(TweenTargetsTest, MoveLocalAndEachAxis) {
    auto& node = engine.scene().create("node");
    node.rect().setLocalPosition({0, 0, 0});
    moveLocal(tweens, node.rect(), {10, 20, 30}, 1)->setEase(Ease::Linear);
    clock.runTo(framesFor(0.5));
    EXPECT_EQ(node.rect().localPosition(), (Vec3{5, 10, 15}));
    clock.runTo(framesFor(1));
    // Two tweens write to the same position on the same frames. Each must leave the other's axis
    // alone, and y stays at 20 from the move before.
    moveLocalX(tweens, node.rect(), -1, 0.5);
    moveLocalZ(tweens, node.rect(), -3, 0.5);
    clock.runTo(framesFor(2));
    EXPECT_EQ(node.rect().localPosition(), (Vec3{-1, 20, -3}));
}

TEST_F(TweenTargetsTest, TheCurtainsCloseTogether) {
    engine.setScreenSize(540, 960);
    auto& top = engine.scene().create("top");
    auto& bottom = engine.scene().create("bottom");
    top.rect().setLocalPosition({0, -480, 0});
    bottom.rect().setLocalPosition({0, 480, 0});
    // join gives both moves the same start, so the sequence completes at 0.7 s, not at 1.4 s.
    int closedOn = -1;
    tweens.sequence()
        ->setTag(std::to_string(top.instanceId()))
        ->append(moveLocalY(tweens, top.rect(), 0, 0.7)->setEase(Ease::InOutSine))
        ->join(moveLocalY(tweens, bottom.rect(), 0, 0.7)->setEase(Ease::InOutSine))
        ->onComplete([&] { closedOn = clock.frame + 1; });
    clock.runTo(framesFor(0.35));
    EXPECT_FLOAT_EQ(top.rect().localPosition().y, -240);
    EXPECT_FLOAT_EQ(bottom.rect().localPosition().y, 240);
    clock.runTo(framesFor(1));
    EXPECT_EQ(top.rect().localPosition().y, 0);
    EXPECT_EQ(bottom.rect().localPosition().y, 0);
    EXPECT_EQ(closedOn, framesFor(0.7));
}

TEST_F(TweenTargetsTest, ADigitGrowsAndFadesAtOnce) {
    auto& node = engine.scene().create("effect");
    auto& label = node.addComponent<FadingLabel>();
    // Halfway, the scale is 1 + 1.5 / 2 = 1.75 on each axis and the opacity is 0.5.
    tweens.sequence()
        ->append(scaleTo(tweens, node.rect(), 2.5f, 0.9)->setEase(Ease::Linear))
        ->join(fadeTo(tweens, label, 0, 0.9)->setEase(Ease::Linear))
        ->onComplete([&] {
            // This runs in the same update as the last writes, so the full size of 2.5 is not left
            // standing after the frame. One frame earlier the scale is 1 + 1.5 * 53 / 54, about
            // 2.47.
            node.rect().setLocalScale(1);
            label.setAlpha(1);
        });
    clock.runTo(framesFor(0.45));
    EXPECT_FLOAT_EQ(node.rect().localScale().x, 1.75f);
    EXPECT_FLOAT_EQ(node.rect().localScale().z, 1.75f);
    EXPECT_FLOAT_EQ(label.alpha(), 0.5f);
    clock.runTo(framesFor(0.9) - 1);
    EXPECT_GT(node.rect().localScale().y, 2.4f);
    clock.tick();
    EXPECT_EQ(node.rect().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(label.alpha(), 1);
}

TEST_F(TweenTargetsTest, StopsSilentlyWhenItsTargetIsDestroyed) {
    auto& node = engine.scene().create("node");
    node.rect().setLocalPosition({0, 0, 0});
    auto t = moveLocalX(tweens, node.rect(), 100, 1)->setEase(Ease::Linear)->onComplete([&] {
        log.push_back("x");
    });
    clock.runTo(framesFor(0.5));
    node.destroy();
    engine.step();  // frees the object; the tween must not touch it again
    clock.runTo(framesFor(2));
    // Losing the target kills the tween without completing it: onComplete stays silent and the
    // tween leaves the running set.
    EXPECT_TRUE(t->isKilled());
    EXPECT_FALSE(t->isComplete());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.count(), 0);
}

// Only the move of the lost object drops out. Its slot keeps its length, so the callback and the
// completion still come at 1 s.
TEST_F(TweenTargetsTest, ASequencePlaysOnWhenOneOfItsTargetsIsDestroyed) {
    auto& doomed = engine.scene().create("doomed");
    auto& kept = engine.scene().create("kept");
    doomed.rect().setLocalPosition({0, 0, 0});
    kept.rect().setLocalPosition({0, 0, 0});
    int completedOn = -1;
    tweens.sequence()
        ->append(moveLocalY(tweens, doomed.rect(), 10, 1))
        ->join(moveLocalY(tweens, kept.rect(), 10, 1))
        ->appendCallback([&] { log.push_back("after the moves"); })
        ->onComplete([&] { completedOn = clock.frame + 1; });
    clock.runTo(framesFor(0.5));
    // Takes effect at once, so no engine step is needed before the tweens run again.
    doomed.destroyImmediate();
    clock.runTo(framesFor(2));
    EXPECT_EQ(kept.rect().localPosition().y, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"after the moves"}));
    EXPECT_EQ(completedOn, framesFor(1));
}

TEST_F(TweenTargetsTest, ASequenceWhoseOwnTargetIsDestroyedStopsSilently) {
    auto& owner = engine.scene().create("popup");
    tweens.sequence()
        ->setTarget(&owner)
        ->appendInterval(0.5)
        ->appendCallback([&] { log.push_back("callback"); })
        ->onComplete([&] { log.push_back("complete"); });
    clock.runTo(framesFor(0.25));
    // No engine step follows, so the request to destroy must be enough to stop the sequence before
    // its callback at 0.5 s.
    owner.destroy();
    clock.runTo(framesFor(1));
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTargetsTest, KeepsRunningOnInactiveAndTransparentTargets) {
    auto& node = engine.scene().create("hidden");
    auto& label = node.addComponent<FadingLabel>();
    label.setAlpha(0);
    // Neither inactivity nor zero opacity counts as being destroyed, so the scale still reaches
    // its end on each axis.
    node.setActive(false);
    node.rect().setLocalScale(1);
    scaleTo(tweens, node.rect(), Vec3{2, 3, 4}, 0.5);
    clock.runTo(framesFor(0.5));
    EXPECT_EQ(node.rect().localScale(), (Vec3{2, 3, 4}));
}

TEST_F(TweenTargetsTest, ValueToCountsANumberOnAComponent) {
    auto& node = engine.scene().create("counter");
    auto& label = node.addComponent<FadingLabel>();
    FadingLabel* l = &label;
    // Counts from 10 to 0 over 2 s, so it stands at 5 after 1 s.
    valueToInt(
        tweens, label, [l](int v) { l->number = v; }, 10, 0, 2)
        ->setEase(Ease::Linear);
    float fill = 0;
    // 0.49 s falls between two frames, yet the value must land on exactly 0.7f.
    valueTo(
        tweens, label, [&] { return fill; }, [&](float v) { fill = v; }, 0.7f, 0.49)
        ->setEase(Ease::InOutExpo);
    clock.runTo(framesFor(1));
    EXPECT_EQ(label.number, 5);
    EXPECT_EQ(fill, 0.7f);
    clock.runTo(framesFor(2));
    EXPECT_EQ(label.number, 0);
}

TEST_F(TweenTargetsTest, KillTargetFindsTheShortcutsOfARectangle) {
    auto& node = engine.scene().create("node");
    node.rect().setLocalPosition({0, 0, 0});
    moveLocalX(tweens, node.rect(), 10, 1);
    scaleTo(tweens, node.rect(), 2, 1);
    // The shortcuts are filed under the rectangle they change, so its address finds both; the
    // result is the number killed.
    EXPECT_EQ(tweens.killTarget(&node.rect()), 2);
    EXPECT_EQ(tweens.count(), 0);
}

}  // namespace
}  // namespace tr
