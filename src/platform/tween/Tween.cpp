/*
 * Plays a single value: local time becomes progress, the ease bends it, and a TweenValue does the
 * reading and writing. Playable drives it, with beginCycle capturing the start, stepCycle writing
 * values on the way and finishCycle writing the end. These three check the target before they
 * touch value_, whose accessors may point into it.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace tr {

Tween::Tween(TweenKey, std::unique_ptr<TweenValue> value, double duration,
             std::shared_ptr<const Ease> defaultEase)
    : value_(std::move(value)), duration_(duration), defaultEase_(std::move(defaultEase)) {
    // Written as a negation so that NaN is caught along with negative lengths.
    if (!(duration_ >= 0) || std::isinf(duration_)) {
        Log::warning("Tween: duration " + std::to_string(duration) + " is not a time; it ends at once");
        duration_ = 0;
    }
}

// Looked up at each step through the shared pointer, so a changed default also reaches a tween
// already under way.
Ease Tween::effectiveEase() const {
    if (ease_ != Ease::Unset) return ease_;
    return defaultEase_ ? *defaultEase_ : Ease::OutQuad;
}

std::shared_ptr<Tween> Tween::self() {
    return std::static_pointer_cast<Tween>(shared_from_this());
}

std::shared_ptr<Tween> Tween::setEase(Ease ease) {
    ease_ = ease;
    return self();
}

template <class V>
std::shared_ptr<Tween> Tween::setStart(V start) {
    if (!value_ || !value_->setStart(start))
        Log::warning("Tween: from() with a value of another kind is ignored");
    return self();
}

std::shared_ptr<Tween> Tween::from(double start) {
    return setStart(start);
}
std::shared_ptr<Tween> Tween::from(Vec2 start) {
    return setStart(start);
}
std::shared_ptr<Tween> Tween::from(Vec3 start) {
    return setStart(start);
}
std::shared_ptr<Tween> Tween::from(Color start) {
    return setStart(start);
}

std::shared_ptr<Tween> Tween::setTag(std::string tag) {
    assignTag(std::move(tag));
    return self();
}

std::shared_ptr<Tween> Tween::setLoops(int loops) {
    assignLoops(loops);
    return self();
}

std::shared_ptr<Tween> Tween::setTarget(Handle<Object> target) {
    assignTarget(std::move(target));
    return self();
}

std::shared_ptr<Tween> Tween::onUpdate(std::function<void()> fn) {
    assignOnUpdate(std::move(fn));
    return self();
}

std::shared_ptr<Tween> Tween::onComplete(std::function<void()> fn) {
    assignOnComplete(std::move(fn));
    return self();
}

void Tween::beginCycle() {
    if (value_ && checkTarget()) value_->captureStart();
}

// At local 0.5 of a 2 s tween the ease gets 0.25. The test for a positive duration keeps a zero
// length from dividing.
void Tween::stepCycle(double local) {
    if (!value_ || !checkTarget()) return;
    // Callers finish the cycle through finishCycle, so progress stays below 1 here.
    value_->write(evaluatePrecise(effectiveEase(), duration_ > 0 ? local / duration_ : 1.0));
}

void Tween::finishCycle() {
    if (value_ && checkTarget()) value_->writeEnd();
}

// value_ is dropped as well; the null checks in the cycle methods then make them do nothing.
void Tween::releaseCallbacks() {
    Playable::releaseCallbacks();
    value_.reset();
}

}  // namespace tr
