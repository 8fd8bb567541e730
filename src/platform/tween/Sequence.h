#pragma once
// A timeline of tweens, nested sequences, pauses and callbacks, played as one. Items are placed
// while it is built; once it has started, nothing more can be added.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Playable.h"

namespace tr {

class Sequence final : public Playable {
  public:
    explicit Sequence(TweenKey) {}

    double duration() const override { return duration_; }

    // At the end of everything placed so far.
    std::shared_ptr<Sequence> append(std::shared_ptr<Playable> item);
    // At the start of the item placed last by append, join or appendInterval (0 when none).
    std::shared_ptr<Sequence> join(std::shared_ptr<Playable> item);
    // At `atTime` seconds; later appends go after it if it ends last.
    std::shared_ptr<Sequence> insert(double atTime, std::shared_ptr<Playable> item);
    std::shared_ptr<Sequence> appendInterval(double seconds);
    std::shared_ptr<Sequence> appendCallback(std::function<void()> fn);
    std::shared_ptr<Sequence> insertCallback(double atTime, std::function<void()> fn);

    std::shared_ptr<Sequence> setTag(std::string tag);
    // Cycles to play; -1 (any negative) endless. Each cycle rewinds every item: callbacks run
    // again and tweens read their start values anew.
    std::shared_ptr<Sequence> setLoops(int loops);
    // The whole sequence stops silently once this reads absent. An item whose own target goes
    // stops alone; the sequence keeps its timing and plays on.
    std::shared_ptr<Sequence> setTarget(Handle<Object> target);
    std::shared_ptr<Sequence> onUpdate(std::function<void()> fn);
    std::shared_ptr<Sequence> onComplete(std::function<void()> fn);

  private:
    struct Item {
        double at = 0;
        double span = 0;
        std::shared_ptr<Playable> child;  // null for a callback
        std::function<void()> callback;
        bool done = false;
    };

    std::shared_ptr<Sequence> self();
    bool canChange(const char* what) const;
    bool accepts(const std::shared_ptr<Playable>& item) const;
    bool contains(const Playable* p) const;
    void place(Item item);
    void placeChild(double at, std::shared_ptr<Playable> child);

    // Runs every item due at `pos`, in order of time and then of placing.
    void processAt(double pos);
    // The next moment after `pos` and before `limit` at which an item starts or ends; else `limit`.
    double nextMomentAfter(double pos, double limit) const;

    void beginCycle() override;
    void stepCycle(double local) override;
    void finishCycle() override;
    void stopChildren() override;
    void releaseCallbacks() override;

    std::vector<Item> items_;  // ordered by `at`, ties in the order placed
    double duration_ = 0, lastStart_ = 0, pos_ = 0;
    bool fresh_ = false;  // the current cycle's moment 0 is not yet played
};

}  // namespace tr
