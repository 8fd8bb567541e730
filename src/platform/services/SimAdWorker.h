#pragma once
// The thread a simulated ad network answers on: tasks run in the order of their due time (then of
// posting), after a delay in real seconds. Stopping drops the tasks not yet due.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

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
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    using Clock = std::chrono::steady_clock;
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Task> tasks_;
    std::uint64_t next_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace tr
