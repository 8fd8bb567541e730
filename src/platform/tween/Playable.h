#pragma once
// What tweens and sequences share: a timeline of one or more cycles, a tag, an optional target
// whose destruction stops it, update and completion callbacks, and killing.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace tr {

class Sequence;
class Tweens;

// Only the running set makes tweens and sequences (they must live in a shared_ptr).
class TweenKey {
    TweenKey() = default;
    friend class Tweens;
};

class Playable : public std::enable_shared_from_this<Playable> {
  public:
    static constexpr int kEndless = -1;
    // Fixed steps of 1/60 s add up to a hair off whole seconds; crossings allow for that.
    static constexpr double kTimeEpsilon = 1e-6;

    virtual ~Playable() = default;
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    const std::string& tag() const { return tag_; }
    int loops() const { return loops_; }
    Object* target() const { return target_.get(); }
    // One cycle, and all of them (infinity when endless).
    virtual double duration() const = 0;
    double totalDuration() const;

    bool isStarted() const { return started_; }
    bool isComplete() const { return finished_; }
    bool isKilled() const { return killed_; }
    // Not yet complete nor killed: it will play, or is playing.
    bool isActive() const { return !finished_ && !killed_; }
    // Played by a sequence rather than on its own.
    bool isNested() const { return nested_; }
    // Seconds since its start, over all cycles.
    double elapsed() const { return time_; }
    int completedLoops() const { return cycle_ + (finished_ ? 1 : 0); }

    // Stops for good. With `complete`, it first jumps to the end of its current cycle (tweens
    // write their end values, a sequence runs what is left of the cycle in order) and then runs
    // onComplete; without, no callback of it runs any more. A nested item that is killed is
    // skipped by its sequence from then on.
    void kill(bool complete = false);

  protected:
    Playable() = default;

    void assignTag(std::string tag) { tag_ = std::move(tag); }
    void assignLoops(int loops);
    void assignTarget(Handle<Object> target);
    void assignOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
    void assignOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    // A cycle: begin (read start values, rewind items), play up to a moment of it, jump to its end.
    virtual void beginCycle() = 0;
    virtual void stepCycle(double local) = 0;
    virtual void finishCycle() = 0;
    virtual void stopChildren() {}
    virtual void releaseCallbacks();

    // True once nothing more of this may run in the current call chain.
    bool halted() const { return finished_ || (killed_ && !completing_); }
    // Stops when the target it was given is gone, and says so.
    bool checkTarget();
    void stopSilently();

    // Runs a callback held aside, so that it may replace or clear itself while it runs.
    static void invoke(std::function<void()>& fn);

  private:
    friend class Sequence;
    friend class Tweens;

    // Plays up to `time` seconds since its start; the first call starts it at 0 whatever `time`.
    void advanceTo(double time);
    void completeNow();
    // Back to "not started", for the next cycle of the sequence that holds it.
    void rewind();
    void begin();
    void step(double local);
    void skipToCycleAt(double cycleLength);

    std::string tag_;
    int loops_ = 1;
    Handle<Object> target_;
    bool hasTarget_ = false;
    std::function<void()> onUpdate_, onComplete_;

    bool started_ = false, finished_ = false, killed_ = false, completing_ = false, nested_ = false;
    int cycle_ = 0;
    double time_ = 0;
};

}  // namespace tr
