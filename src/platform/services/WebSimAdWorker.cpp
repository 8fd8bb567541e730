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
    ~Impl() {
        if (timer) trWorkerClearTimer(timer);
    }

    void post(double delaySeconds, Task task) {
        double due = emscripten_get_now() + (delaySeconds > 0 ? delaySeconds * 1000.0 : 0.0);
        tasks.emplace(std::make_pair(due, next++), std::move(task));
        arm();
    }

    // The timer fired: runs what is due, then waits for the next.
    void due() {
        timer = 0;
        while (!tasks.empty() && tasks.begin()->first.first <= emscripten_get_now()) {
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
        arm();
    }

    void arm() {
        if (tasks.empty()) return;
        double first = tasks.begin()->first.first;
        if (timer && first >= armedFor) return;
        if (timer) trWorkerClearTimer(timer);
        armedFor = first;
        timer = trWorkerSetTimer(this, first - emscripten_get_now());
    }

    std::map<std::pair<double, std::uint64_t>, Task> tasks;
    std::uint64_t next = 0;
    int timer = 0;
    double armedFor = 0;
    bool running = false;
};

extern "C" EMSCRIPTEN_KEEPALIVE void trSimAdWorkerDue(void* impl) {
    static_cast<SimAdWorker::Impl*>(impl)->due();
}

SimAdWorker::SimAdWorker() : impl_(std::make_unique<Impl>()) {}

SimAdWorker::~SimAdWorker() = default;

void SimAdWorker::post(double delaySeconds, Task task) { impl_->post(delaySeconds, std::move(task)); }

bool SimAdWorker::onWorkerThread() const { return impl_->running; }

}  // namespace tr
