#pragma once
// The thread a simulated ad network answers on: tasks run in the order of their due time (then of
// posting). On the real clock they fall due after a delay in real seconds; on the game clock only
// when the main thread advances the clock past them, so a headless run answers at the same game
// moment on any machine. Stopping drops the tasks not yet due. In the browser, which gives a page
// no threads of its own, the "thread" is the page's timers on the main thread.

#include <functional>
#include <memory>

namespace tr {

class SimAdWorker {
  public:
    using Task = std::function<void()>;
    enum class Clock { Real, Game };

    // `start`: the game clock's reading now (game clock only).
    explicit SimAdWorker(Clock clock = Clock::Real, double start = 0);
    ~SimAdWorker();
    SimAdWorker(const SimAdWorker&) = delete;
    SimAdWorker& operator=(const SimAdWorker&) = delete;

    // Any thread. On the game clock the delay counts from the clock's last reading.
    void post(double delaySeconds, Task task);
    // True inside a task.
    bool onWorkerThread() const;

    // Game clock, main thread: moves the clock to `now`, lets the worker run every task due by
    // then (with those they post that fall due by then too) and returns once they have run.
    void advanceTo(double now);

    struct Impl;  // the thread or the timers, beside each backend

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tr
