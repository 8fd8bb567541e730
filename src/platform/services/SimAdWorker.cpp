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

struct SimAdWorker::Impl {
    using Clock = std::chrono::steady_clock;

    Impl() : thread([this] { run(); }) {}

    ~Impl() {
        {
            std::lock_guard guard(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void post(double delaySeconds, Task task) {
        auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds));
        {
            std::lock_guard guard(mutex);
            if (stopping) return;
            tasks.emplace(std::make_pair(due, next++), std::move(task));
        }
        wake.notify_all();
    }

    void run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (tasks.empty()) {
                wake.wait(lock);
                continue;
            }
            auto first = tasks.begin();
            if (first->first.first > Clock::now()) {
                wake.wait_until(lock, first->first.first);
                continue;
            }
            Task task = std::move(first->second);
            tasks.erase(first);
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                Log::error(std::string("simulated ad network: a callback failed: ") + e.what());
            } catch (...) {
                Log::error("simulated ad network: a callback failed");
            }
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Task> tasks;
    std::uint64_t next = 0;
    bool stopping = false;
    std::thread thread;  // last: starts once the rest is ready
};

SimAdWorker::SimAdWorker() : impl_(std::make_unique<Impl>()) {}

SimAdWorker::~SimAdWorker() = default;

void SimAdWorker::post(double delaySeconds, Task task) { impl_->post(delaySeconds, std::move(task)); }

bool SimAdWorker::onWorkerThread() const { return std::this_thread::get_id() == impl_->thread.get_id(); }

}  // namespace tr
