#pragma once
// Http through libcurl on one worker thread; answers are posted to the main-thread queue.
// Destroying it stops the worker at once: pending requests are dropped and their callbacks never run.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Http.h"

namespace tr {

class CurlHttp final : public Http {
  public:
    // QUEUE must outlive this object.
    explicit CurlHttp(MainThreadQueue& queue);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // http and https only, redirects followed (at most 5); the time-out covers the whole request.
    void get(const std::string& url, double timeoutSeconds, Done done) override;

  private:
    struct Request;
    struct Transfers;

    // The worker: starts new requests, lets curl work, hands finished ones to the queue.
    void run();
    void start(Request& request);
    void collect();
    void deliver(Done done, HttpResponse response);

    MainThreadQueue& queue_;
    // Cleared on destruction; answers already posted but not yet drained check it.
    std::shared_ptr<std::atomic<bool>> alive_;
    std::unique_ptr<Transfers> transfers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Request>> incoming_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tr
