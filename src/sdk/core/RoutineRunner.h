#pragma once
// Hands work from any thread to the main thread and runs step routines there, one step a frame:
// the framework manager's queue. Entries go to the bound engine's main-thread queue, which swaps
// them out under its lock and runs them outside it, so a producer never waits for a drain and an
// entry may queue again; before a runner is bound they wait.

#include <functional>
#include <vector>

namespace tr {
class MainThreadQueue;
}

namespace InHouseSDK {

class RoutineRunner {
  public:
    // Each call runs one step; true asks for another step in the next frame.
    using Routine = std::function<bool()>;

    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() { unbind(); }

    // Any thread. The routine starts on the main thread at the next drain of the bound queue;
    // with no runner bound by then its first step runs there alone.
    static void enqueue(Routine routine);

    // Main thread. From now on entries go to `queue` and their routines to this runner; what
    // waited for a runner is posted at once.
    void bind(tr::MainThreadQueue& queue);
    // Entries wait again, unless another runner has bound since.
    void unbind();
    // Runs the routine's first step now, keeping it for more steps when it asks.
    void start(Routine routine);
    // One step of every kept routine; those started meanwhile get theirs in the next frame.
    void step();
    void clear() { routines_.clear(); }

  private:
    std::vector<Routine> routines_;
};

}  // namespace InHouseSDK
