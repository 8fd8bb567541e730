#pragma once
// Delayed actions: run after some seconds of game time, or at the end of the frame, on behalf of
// a component. An action never runs after its component is gone.

#include <functional>
#include <vector>

#include "platform/engine/Object.h"

namespace tr {

class Component;

class Scheduler {
  public:
    void after(Component& owner, double dueTime, std::function<void()> action);
    void atEndOfFrame(Component& owner, std::function<void()> action);
    void cancel(const Component& owner);

    // Runs the timed actions due at `now` in due order (ties in the order they were started).
    void runDue(double now);
    void runEndOfFrame();
    size_t pendingCount() const { return timed_.size() + endOfFrame_.size(); }

  private:
    struct Entry {
        Handle<Component> owner;
        double due;
        std::function<void()> action;
    };
    void runList(std::vector<Entry>& list, double now, bool timed);

    std::vector<Entry> timed_, endOfFrame_, running_;
};

}  // namespace tr
