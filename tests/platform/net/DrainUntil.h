#pragma once
// Runs the main-thread queue, as frames would, until DONE holds or a generous wait has passed:
// for tests whose answers come from other threads.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/MainThreadQueue.h"

namespace tr {

inline bool drainUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                       std::chrono::milliseconds maxWait = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + maxWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        queue.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tr
