#pragma once
// A single tween: one value from a start to an end over a duration, along an easing curve. The
// start is read when the tween starts (again at every loop), unless given with from().

#include <memory>

#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Playable.h"
#include "platform/tween/TweenValue.h"

namespace tr {

class Tween final : public Playable {
  public:
    Tween(TweenKey, std::unique_ptr<TweenValue> value, double duration,
          std::shared_ptr<const Ease> defaultEase);

    double duration() const override { return duration_; }
    // As set; Unset follows the running set's default.
    Ease ease() const { return ease_; }
    Ease effectiveEase() const;

    std::shared_ptr<Tween> setEase(Ease ease);
    // An explicit start value, of the tween's own kind (numbers for every number tween).
    std::shared_ptr<Tween> from(double start);
    std::shared_ptr<Tween> from(Vec2 start);
    std::shared_ptr<Tween> from(Vec3 start);
    std::shared_ptr<Tween> from(Color start);

    std::shared_ptr<Tween> setTag(std::string tag);
    // Cycles to play; -1 (any negative) endless.
    std::shared_ptr<Tween> setLoops(int loops);
    // Stops silently once this reads absent.
    std::shared_ptr<Tween> setTarget(Handle<Object> target);
    // After every value written.
    std::shared_ptr<Tween> onUpdate(std::function<void()> fn);
    std::shared_ptr<Tween> onComplete(std::function<void()> fn);

  private:
    std::shared_ptr<Tween> self();
    template <class V>
    std::shared_ptr<Tween> setStart(V start);

    void beginCycle() override;
    void stepCycle(double local) override;
    void finishCycle() override;
    void releaseCallbacks() override;

    std::unique_ptr<TweenValue> value_;
    double duration_;
    Ease ease_ = Ease::Unset;
    std::shared_ptr<const Ease> defaultEase_;
};

}  // namespace tr
