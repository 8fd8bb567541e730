/*
 * Puts off making the real HTTP backend until the first get, and makes it on a separate thread so
 * the caller does not wait. Requests collect in waiting_ until adopt runs from the queue, then go
 * out in the order they came. The state has no lock: get must run on the thread that drains the
 * queue.
 */
#include "platform/net/DeferredHttp.h"

#include <exception>

#include "platform/engine/Log.h"

namespace tr {

DeferredHttp::DeferredHttp(MainThreadQueue& queue, Make make)
    : queue_(queue), alive_(std::make_shared<std::atomic<bool>>(true)), make_(std::move(make)) {}

DeferredHttp::~DeferredHttp() {
    alive_->store(false);
    // The maker thread posts through this object's queue_, so destruction waits for make to
    // return.
    if (maker_.joinable()) maker_.join();
}

void DeferredHttp::get(const std::string& url, double timeoutSeconds, Done done) {
    Waiting request{url, timeoutSeconds, std::move(done)};
    if (ready_) return send(std::move(request));
    waiting_.push_back(std::move(request));
    if (asked_) return;
    asked_ = true;
    // An entry posted by an entry runs in the next drain: the making starts a frame after the ask.
    queue_.post([this, alive = alive_] {
        if (alive->load())
            queue_.post([this, alive] {
                if (alive->load()) bringUp();
            });
    });
}

void DeferredHttp::bringUp() {
    auto run = [this, alive = alive_, make = std::move(make_)] {
        std::unique_ptr<Http> made;
        // An exception leaving a thread's function would end the program; here it leaves made
        // null.
        try {
            if (make) made = make();
        } catch (const std::exception& e) {
            Log::error(std::string("net: cannot start HTTP: ") + e.what());
        }
        // Shared, so the queue's action can be copied; the backend is used on the main thread only.
        auto handed = std::make_shared<std::unique_ptr<Http>>(std::move(made));
        queue_.post([this, alive, handed] {
            if (alive->load()) adopt(std::move(*handed));
        });
    };
    try {
        maker_ = std::thread(std::move(run));
    } catch (const std::exception& e) {
        Log::error(std::string("net: cannot start HTTP: ") + e.what());
        // Adopting nothing still answers the waiting requests, with an error.
        adopt(nullptr);
    }
}

void DeferredHttp::adopt(std::unique_ptr<Http> backend) {
    backend_ = std::move(backend);
    // Means the attempt is over, not that it worked; send checks backend_ itself.
    ready_ = true;
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (Waiting& request : waiting)
        send(std::move(request));
}

void DeferredHttp::send(Waiting request) {
    if (backend_) return backend_->get(request.url, request.timeoutSeconds, std::move(request.done));
    if (!request.done) return;
    queue_.post([alive = alive_, done = std::move(request.done)] {
        if (alive->load()) done({false, 0, {}, "HTTP is not available"});
    });
}

}  // namespace tr
