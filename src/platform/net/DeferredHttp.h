#pragma once
// Http whose backend is made on a thread of its own, for one that is slow to bring up (a module
// to load). Nothing is made before the first request, and the making starts a frame after it, so
// neither the program's start nor the frame that asks waits for it. Requests made before the
// backend is ready wait and reach it in their order once it is, and fail as an unreachable host's
// would when it cannot be made. The backend is only ever used on the main thread, and answers keep
// Http's promise: later, on the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Http.h"

namespace tr {

class DeferredHttp final : public Http {
  public:
    using Make = std::function<std::unique_ptr<Http>()>;

    // QUEUE must outlive this object. MAKE runs at most once, on a thread of its own; null means no
    // backend.
    DeferredHttp(MainThreadQueue& queue, Make make);
    // Waits for a MAKE that runs to return; requests still waiting are dropped and their callbacks
    // never run.
    ~DeferredHttp() override;
    DeferredHttp(const DeferredHttp&) = delete;
    DeferredHttp& operator=(const DeferredHttp&) = delete;

    void get(const std::string& url, double timeoutSeconds, Done done) override;

  private:
    struct Waiting {
        std::string url;
        double timeoutSeconds = 0;
        Done done;
    };

    void bringUp();
    void adopt(std::unique_ptr<Http> backend);
    void send(Waiting request);

    MainThreadQueue& queue_;
    // Cleared on destruction; the backend's adoption and failed answers already posted check it.
    std::shared_ptr<std::atomic<bool>> alive_;
    Make make_;
    bool asked_ = false;
    bool ready_ = false;
    std::unique_ptr<Http> backend_;
    std::vector<Waiting> waiting_;
    std::thread maker_;
};

}  // namespace tr
