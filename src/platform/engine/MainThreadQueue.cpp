/*
 * Two lists take turns: post fills pending_ under the mutex, and drain swaps it with running_ and
 * runs that unlocked.
 */
#include "platform/engine/MainThreadQueue.h"

#include <exception>

#include "platform/engine/Log.h"

namespace tr {

void MainThreadQueue::post(Action action) {
    // Calling an empty function in drain would throw.
    if (!action) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
}

int MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        // running_ was cleared by the last drain, so pending_ starts empty.
        running_.swap(pending_);
    }
    int count = 0;
    for (auto& action : running_) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::error(std::string("main-thread action failed: ") + e.what());
        } catch (...) {
            Log::error("main-thread action failed");
        }
        ++count;
    }
    running_.clear();
    return count;
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace tr
