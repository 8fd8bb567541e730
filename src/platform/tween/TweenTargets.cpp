/*
 * Builds ready-made tweens for rectangles, fades and component values. Each function ends up
 * passing a getter and setter, or a setter and a fixed start, to the Tweens object and then sets
 * the target, so that the tween stops before its accessors are used on an object that has gone.
 * The tween is returned for further chaining.
 */
#include "platform/tween/TweenTargets.h"

#include "platform/ui/Fadeable.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {

// The getters and setters below may hold a raw pointer: a tween checks its target before it
// calls them, and the target is the very object they point into.
std::shared_ptr<Tween> moveAxis(Tweens& tweens, RectTransform& rect, float Vec3::*axis, float to,
                                double duration) {
    RectTransform* r = &rect;
    return tweens
        .tweenFloat([r, axis] { return r->localPosition().*axis; },
                    [r, axis](float v) {
                        // The position is read anew at each write: setting y to 5 on (1, 2, 3)
                        // gives (1, 5, 3), so moves on different axes can run together.
                        Vec3 p = r->localPosition();
                        p.*axis = v;
                        r->setLocalPosition(p);
                    },
                    to, duration)
        ->setTarget(r);
}

}  // namespace

// Writes all three axes at each step, so it would compete with a moveLocalX running on the same
// rectangle.
std::shared_ptr<Tween> moveLocal(Tweens& tweens, RectTransform& rect, Vec3 to, double duration) {
    RectTransform* r = &rect;
    return tweens
        .tweenVec3([r] { return r->localPosition(); }, [r](Vec3 v) { r->setLocalPosition(v); }, to, duration)
        ->setTarget(r);
}

std::shared_ptr<Tween> moveLocalX(Tweens& tweens, RectTransform& rect, float to, double duration) {
    return moveAxis(tweens, rect, &Vec3::x, to, duration);
}

std::shared_ptr<Tween> moveLocalY(Tweens& tweens, RectTransform& rect, float to, double duration) {
    return moveAxis(tweens, rect, &Vec3::y, to, duration);
}

std::shared_ptr<Tween> moveLocalZ(Tweens& tweens, RectTransform& rect, float to, double duration) {
    return moveAxis(tweens, rect, &Vec3::z, to, duration);
}

std::shared_ptr<Tween> scaleTo(Tweens& tweens, RectTransform& rect, Vec3 to, double duration) {
    RectTransform* r = &rect;
    return tweens
        .tweenVec3([r] { return r->localScale(); }, [r](Vec3 v) { r->setLocalScale(v); }, to, duration)
        ->setTarget(r);
}

// Uniform: a `to` of 2 aims at (2, 2, 2), whatever the proportions at the start.
std::shared_ptr<Tween> scaleTo(Tweens& tweens, RectTransform& rect, float to, double duration) {
    return scaleTo(tweens, rect, Vec3{to, to, to}, duration);
}

// The accessors use the fadeable, but the object watched is the one fadeTarget() returns, so the
// fadeable must live at least as long as that object.
std::shared_ptr<Tween> fadeTo(Tweens& tweens, Fadeable& fadeable, float to, double duration) {
    Fadeable* f = &fadeable;
    return tweens.tweenFloat([f] { return f->alpha(); }, [f](float a) { f->setAlpha(a); }, to, duration)
        ->setTarget(&fadeable.fadeTarget());
}

// Only `target` is watched, so anything else that `get` and `set` capture must outlive the tween.
std::shared_ptr<Tween> valueTo(Tweens& tweens, Object& target, std::function<float()> get,
                               std::function<void(float)> set, float to, double duration) {
    return tweens.tweenFloat(std::move(get), std::move(set), to, duration)->setTarget(&target);
}

// Takes no getter: the tween starts at `from`, whatever value the target holds by then.
std::shared_ptr<Tween> valueTo(Tweens& tweens, Object& target, std::function<void(float)> set, float from,
                               float to, double duration) {
    return tweens.tweenFloat(std::move(set), from, to, duration)->setTarget(&target);
}

// Goes through tweenInt, so the setter receives whole numbers instead of the fractions in between.
std::shared_ptr<Tween> valueToInt(Tweens& tweens, Object& target, std::function<int()> get,
                                  std::function<void(int)> set, int to, double duration) {
    return tweens.tweenInt(std::move(get), std::move(set), to, duration)->setTarget(&target);
}

std::shared_ptr<Tween> valueToInt(Tweens& tweens, Object& target, std::function<void(int)> set, int from,
                                  int to, double duration) {
    return tweens.tweenInt(std::move(set), from, to, duration)->setTarget(&target);
}

}  // namespace tr
