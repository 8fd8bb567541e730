#pragma once
// Work handed to the main thread by other threads: any thread may post, the frame loop drains
// once per frame. Entries run outside the lock, so an entry may post again (it runs next frame).

#include <functional>
#include <mutex>
#include <vector>

namespace tr {

class MainThreadQueue {
  public:
    using Action = std::function<void()>;

    void post(Action action);
    // Runs every entry posted before the call; an entry that throws is logged and the rest run.
    // Returns the number of entries run.
    int drain();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Action> pending_;
    std::vector<Action> running_;
};

}  // namespace tr
