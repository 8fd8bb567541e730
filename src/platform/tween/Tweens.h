#pragma once
// The running set: makes tweens and sequences, plays them once per frame, and stops them by tag,
// by target or all at once. Holds the default ease of tweens that set none.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace tr {

class Tweens {
  public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Everything made here plays on its own from the next update (or the current one, when made
    // during an update), unless it is first placed in a sequence, which then plays it.
    std::shared_ptr<Sequence> sequence();

    // From the getter's value when the tween starts to `to`; or from `from` to `to`.
    std::shared_ptr<Tween> tweenFloat(std::function<float()> get, std::function<void(float)> set, float to,
                                      double duration);
    std::shared_ptr<Tween> tweenFloat(std::function<void(float)> set, float from, float to, double duration);
    std::shared_ptr<Tween> tweenDouble(std::function<double()> get, std::function<void(double)> set,
                                       double to, double duration);
    std::shared_ptr<Tween> tweenDouble(std::function<void(double)> set, double from, double to,
                                       double duration);
    // Whole numbers: the nearest one to the blend, a half going to the even neighbour.
    std::shared_ptr<Tween> tweenInt(std::function<int()> get, std::function<void(int)> set, int to,
                                    double duration);
    std::shared_ptr<Tween> tweenInt(std::function<void(int)> set, int from, int to, double duration);
    std::shared_ptr<Tween> tweenLong(std::function<int64_t()> get, std::function<void(int64_t)> set,
                                     int64_t to, double duration);
    std::shared_ptr<Tween> tweenLong(std::function<void(int64_t)> set, int64_t from, int64_t to,
                                     double duration);
    std::shared_ptr<Tween> tweenVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                                     double duration);
    std::shared_ptr<Tween> tweenVec2(std::function<void(Vec2)> set, Vec2 from, Vec2 to, double duration);
    std::shared_ptr<Tween> tweenVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                                     double duration);
    std::shared_ptr<Tween> tweenVec3(std::function<void(Vec3)> set, Vec3 from, Vec3 to, double duration);
    std::shared_ptr<Tween> tweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                                      double duration);
    std::shared_ptr<Tween> tweenColor(std::function<void(Color)> set, Color from, Color to, double duration);

    // Once per frame with the frame's game seconds. What is new gets its first update as a start
    // at 0 (start values read, callbacks at 0 run, no time passes); after that each update moves
    // it on by `dt`. Pass the step in double (the fixed 1/60 s) to keep long runs on the frame.
    void update(double dt);

    // Tags and targets match what plays on its own; items inside a sequence belong to it.
    // An empty tag matches nothing. Each returns how many it stopped.
    int kill(const std::string& tag, bool complete = false);
    int killTarget(const Object* target, bool complete = false);
    int killAll(bool complete = false);
    void kill(const std::shared_ptr<Playable>& playable, bool complete = false);
    bool isTweening(const std::string& tag) const;
    // Tweens and sequences playing on their own, started or about to.
    int count() const;

    // For tweens whose ease is Unset; OutQuad until set.
    void setDefaultEase(Ease ease);
    Ease defaultEase() const { return *defaultEase_; }

  private:
    std::shared_ptr<Tween> make(std::unique_ptr<TweenValue> value, double duration);
    bool playsAlone(const Playable& p) const { return !p.isNested() && p.isActive(); }
    template <class Match>
    int killWhere(Match match, bool complete);
    void dropFinished();

    std::vector<std::shared_ptr<Playable>> running_;
    std::shared_ptr<Ease> defaultEase_;
    bool updating_ = false;
};

}  // namespace tr
