/*
 * Runs posted callbacks one at a time on a single thread, earliest due first. post() files them in
 * a map, and run() takes out the first due one or sleeps until there may be one. On the real clock
 * the worker times its own sleep; on the game clock it waits for advanceTo(), which blocks the
 * caller until nothing due is left. One mutex guards the queue, the game time and the flags, and
 * it is released while a task runs so that the task can post more.
 */
#include "platform/services/SimAdWorker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"

namespace tr {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SimAdWorker::Impl {
    Impl(Clock kind, double start) : clock(kind), gameNow(start), thread([this] { run(); }) {}

    // Waits for a task already running to finish; those still queued are dropped. Both conditions
    // are notified so that neither the worker nor a caller in advanceTo() sleeps on.
    ~Impl() {
        {
            std::lock_guard guard(mutex);
            stopping = true;
        }
        wake.notify_all();
        idle.notify_all();
        thread.join();
    }

    double now() const { return clock == Clock::Game ? gameNow : steadySeconds(); }  // under the lock
    bool dueTask() const { return !tasks.empty() && tasks.begin()->first.first <= now(); }

    void post(double delaySeconds, Task task) {
        {
            std::lock_guard guard(mutex);
            if (stopping) return;
            // A negative delay counts as zero. With the game clock at 10, a delay of 0.5 is due at
            // 10.5.
            double due = now() + (delaySeconds > 0 ? delaySeconds : 0);
            tasks.emplace(std::make_pair(due, next++), std::move(task));
        }
        wake.notify_all();
    }

    // Must not be called from a task: `running` stays true until that task returns, so the wait
    // would never end. An earlier time does not turn the clock back.
    void advanceTo(double to) {
        if (clock != Clock::Game) return;
        std::unique_lock lock(mutex);
        if (to > gameNow) gameNow = to;
        wake.notify_all();
        idle.wait(lock, [this] { return stopping || (!running && !dueTask()); });
    }

    void run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (!dueTask()) {
                // A post wakes this sleep early, and the loop then looks again for the earliest
                // task.
                if (clock == Clock::Real && !tasks.empty()) {
                    wake.wait_for(
                        lock, std::chrono::duration<double>(tasks.begin()->first.first - steadySeconds()));
                } else {
                    idle.notify_all();
                    wake.wait(lock);
                }
                continue;
            }
            auto first = tasks.begin();
            Task task = std::move(first->second);
            tasks.erase(first);
            // Set before the lock is released, so advanceTo() does not take an emptied queue for
            // finished work.
            running = true;
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                Log::error(std::string("simulated ad network: a callback failed: ") + e.what());
            } catch (...) {
                Log::error("simulated ad network: a callback failed");
            }
            task = nullptr;  // what it holds goes before the next task runs
            lock.lock();
            running = false;
        }
        idle.notify_all();
    }

    const Clock clock;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Keyed by due time, then by posting number, which keeps tasks due at the same time apart and
    // in order.
    std::map<std::pair<double, std::uint64_t>, Task> tasks;
    std::uint64_t next = 0;
    double gameNow;
    bool running = false;
    bool stopping = false;
    std::thread thread;  // last: starts once the rest is ready
};

SimAdWorker::SimAdWorker(Clock clock, double start) : impl_(std::make_unique<Impl>(clock, start)) {}

SimAdWorker::~SimAdWorker() = default;

void SimAdWorker::post(double delaySeconds, Task task) {
    impl_->post(delaySeconds, std::move(task));
}

bool SimAdWorker::onWorkerThread() const {
    return std::this_thread::get_id() == impl_->thread.get_id();
}

void SimAdWorker::advanceTo(double now) {
    impl_->advanceTo(now);
}

}  // namespace tr
