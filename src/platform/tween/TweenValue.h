#pragma once
// What a tween animates: where its start value comes from (a getter when the tween starts, or an
// explicit one), and how a blend between start and end is written.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Math.h"

namespace tr {

class TweenValue {
  public:
    virtual ~TweenValue() = default;

    virtual void captureStart() = 0;
    // `eased` is the eased progress; it may leave 0..1 for curves that overshoot.
    virtual void write(double eased) = 0;
    virtual void writeEnd() = 0;

    // An explicit start, used instead of the getter from now on; false when the kinds differ.
    virtual bool setStart(double) { return false; }
    virtual bool setStart(Vec2) { return false; }
    virtual bool setStart(Vec3) { return false; }
    virtual bool setStart(Color) { return false; }
};

// The whole number nearest to `x`, a half going to the even neighbour. Within `tolerance` of a
// half counts as the half: elapsed time summed from frame steps is never exactly on it.
int64_t roundHalfEven(double x, double tolerance = 0);

template <class T>
std::unique_ptr<TweenValue> makeTweenValue(std::function<T()> get, std::function<void(T)> set, T to);
template <class T>
std::unique_ptr<TweenValue> makeTweenValue(std::function<void(T)> set, T from, T to);

}  // namespace tr
