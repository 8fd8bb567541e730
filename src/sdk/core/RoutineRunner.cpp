/*
 * Carries routines from producer threads to the main thread and steps them there. A process-wide
 * state holds either the bound queue or the entries waiting for one; when the queue drains, each
 * entry hands its routine to the runner bound at that moment. That runner keeps the routine for as
 * long as its steps return true.
 */
#include "sdk/core/RoutineRunner.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"

namespace InHouseSDK {

namespace {

// A null queue means no runner is bound, and entries then collect in early in posting order. The
// lock covers both members.
struct QueueState {
    std::mutex lock;
    tr::MainThreadQueue* queue = nullptr;
    std::vector<tr::MainThreadQueue::Action> early;
};

QueueState& queueState() {
    static QueueState s;
    return s;
}

// Main thread only: the runner whose engine drains the bound queue.
RoutineRunner*& boundRunner() {
    static RoutineRunner* runner = nullptr;
    return runner;
}

void post(tr::MainThreadQueue::Action entry) {
    QueueState& s = queueState();
    std::lock_guard guard(s.lock);
    if (s.queue)
        s.queue->post(std::move(entry));
    else
        s.early.push_back(std::move(entry));
}

bool runStep(const RoutineRunner::Routine& routine) {
    try {
        return routine();
    } catch (const std::exception& e) {
        tr::Log::error(std::string("SManager: a queued routine failed: ") + e.what());
    } catch (...) {
        tr::Log::error("SManager: a queued routine failed");
    }
    // A routine that threw counts as finished, so it is not retried every frame.
    return false;
}

}  // namespace

void RoutineRunner::enqueue(Routine routine) {
    if (!routine) return;
    post([routine = std::move(routine)]() mutable {
        if (RoutineRunner* runner = boundRunner()) {
            runner->start(std::move(routine));
        } else {
            // The runner has gone: the first step still runs, the rest is dropped with it.
            runStep(routine);
        }
    });
}

void RoutineRunner::bind(tr::MainThreadQueue& queue) {
    boundRunner() = this;
    QueueState& s = queueState();
    // Held until early is flushed, so a concurrent post cannot get ahead of entries that were
    // waiting.
    std::lock_guard guard(s.lock);
    s.queue = &queue;
    for (auto& entry : s.early)
        s.queue->post(std::move(entry));
    s.early.clear();
}

void RoutineRunner::unbind() {
    // A runner replaced by a later bind must not disconnect its successor, not even from its
    // destructor.
    if (boundRunner() != this) return;
    QueueState& s = queueState();
    std::lock_guard guard(s.lock);
    s.queue = nullptr;
    boundRunner() = nullptr;
}

void RoutineRunner::start(Routine routine) {
    if (runStep(routine)) routines_.push_back(std::move(routine));
}

void RoutineRunner::step() {
    if (routines_.empty()) return;
    // Steps may call start, which appends to routines_; looping over a swapped-out list keeps the
    // iterators valid.
    std::vector<Routine> running;
    running.swap(routines_);
    for (Routine& routine : running)
        if (runStep(routine)) routines_.push_back(std::move(routine));
}

}  // namespace InHouseSDK
