#include "platform/services/SimAdWorker.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace tr {

SimAdWorker::SimAdWorker() : thread_([this] { run(); }) {}

SimAdWorker::~SimAdWorker() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SimAdWorker::post(double delaySeconds, Task task) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds));
    {
        std::lock_guard guard(mutex_);
        if (stopping_) return;
        tasks_.emplace(std::make_pair(due, next_++), std::move(task));
    }
    wake_.notify_all();
}

void SimAdWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = tasks_.begin();
        if (first->first.first > Clock::now()) {
            wake_.wait_until(lock, first->first.first);
            continue;
        }
        Task task = std::move(first->second);
        tasks_.erase(first);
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

}  // namespace tr
