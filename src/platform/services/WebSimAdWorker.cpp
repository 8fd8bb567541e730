/*
 * Runs posted tasks one after another on the page's single thread, ordered by due time. On the
 * real clock a post arms a browser timer, whose callback runs what is due and arms the next; on
 * the game clock no timer is set and advanceTo runs the tasks. An exception from a task is logged
 * and does not stop the queue.
 */
#include "platform/services/SimAdWorker.h"

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

// The page has one thread: tasks wait in a queue ordered like the desktop worker's, and one
// browser timer at a time is set for the earliest of them.

namespace tr {

EM_JS(int, trWorkerSetTimer, (void* impl, double ms), {
    return setTimeout(() => _trSimAdWorkerDue(impl), Math.max(0, ms));
});

EM_JS(void, trWorkerClearTimer, (int timer), { clearTimeout(timer); });

struct SimAdWorker::Impl {
    Impl(Clock kind, double start) : clock(kind), gameNow(start) {}
    ~Impl() {
        // A pending timer holds a raw pointer to this object, so it must be cancelled before the
        // object goes.
        if (timer) trWorkerClearTimer(timer);
    }

    // Milliseconds: the page's clock, or the game clock's reading.
    double now() const { return clock == Clock::Game ? gameNow * 1000.0 : emscripten_get_now(); }

    void post(double delaySeconds, Task task) {
        double due = now() + (delaySeconds > 0 ? delaySeconds * 1000.0 : 0.0);
        // The counter keeps posting order among equal times: two tasks due at 1500 ms get the keys
        // (1500, 0) and (1500, 1).
        tasks.emplace(std::make_pair(due, next++), std::move(task));
        if (clock == Clock::Real) arm();
    }

    void advanceTo(double seconds) {
        if (clock != Clock::Game) return;
        // Game time does not run backwards; an earlier reading is ignored.
        if (seconds > gameNow) gameNow = seconds;
        runDue();
    }

    // The timer fired: runs what is due, then waits for the next.
    void due() {
        // This handle is spent. Left set, it would make arm believe a timer is still pending and
        // set no new one.
        timer = 0;
        runDue();
        arm();
    }

    void runDue() {
        while (!tasks.empty() && tasks.begin()->first.first <= now()) {
            // Taken out of the map before it runs, since the task may itself post and change which
            // entry is first.
            Task task = std::move(tasks.begin()->second);
            tasks.erase(tasks.begin());
            running = true;
            try {
                task();
            } catch (const std::exception& e) {
                Log::error(std::string("simulated ad network: a callback failed: ") + e.what());
            } catch (...) {
                Log::error("simulated ad network: a callback failed");
            }
            running = false;
        }
    }

    void arm() {
        if (tasks.empty()) return;
        double first = tasks.begin()->first.first;
        // A timer set for 900 also serves a task due at 1200, as it re-arms on firing; a task due
        // at 400 replaces it.
        if (timer && first >= armedFor) return;
        if (timer) trWorkerClearTimer(timer);
        armedFor = first;
        timer = trWorkerSetTimer(this, first - emscripten_get_now());
    }

    const Clock clock;
    double gameNow;
    std::map<std::pair<double, std::uint64_t>, Task> tasks;
    std::uint64_t next = 0;
    int timer = 0;
    double armedFor = 0;
    bool running = false;
};

extern "C" EMSCRIPTEN_KEEPALIVE void trSimAdWorkerDue(void* impl) {
    static_cast<SimAdWorker::Impl*>(impl)->due();
}

SimAdWorker::SimAdWorker(Clock clock, double start) : impl_(std::make_unique<Impl>(clock, start)) {}

SimAdWorker::~SimAdWorker() = default;

void SimAdWorker::post(double delaySeconds, Task task) { impl_->post(delaySeconds, std::move(task)); }

// With no second thread, being inside a task stands for being on the worker.
bool SimAdWorker::onWorkerThread() const { return impl_->running; }

void SimAdWorker::advanceTo(double now) { impl_->advanceTo(now); }

}  // namespace tr
