#pragma once
// The thread a simulated ad network answers on: tasks run in the order of their due time (then of
// posting), after a delay in real seconds. Stopping drops the tasks not yet due. In the browser,
// which gives a page no threads of its own, the "thread" is the page's timers on the main thread.

#include <functional>
#include <memory>

namespace tr {

class SimAdWorker {
  public:
    using Task = std::function<void()>;

    SimAdWorker();
    ~SimAdWorker();
    SimAdWorker(const SimAdWorker&) = delete;
    SimAdWorker& operator=(const SimAdWorker&) = delete;

    // Any thread.
    void post(double delaySeconds, Task task);
    // True inside a task.
    bool onWorkerThread() const;

    struct Impl;  // the thread or the timers, beside each backend

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tr
