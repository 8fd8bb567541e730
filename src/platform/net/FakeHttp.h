#pragma once
// Http for tests of other code: answers are set per URL and delivered through the main-thread
// queue on the next drain, as a real request's would be, so callers see the same timing.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Http.h"

namespace tr {

class FakeHttp final : public Http {
  public:
    struct Request {
        std::string url;
        double timeoutSeconds = 0;
    };

    // QUEUE must outlive this object.
    explicit FakeHttp(MainThreadQueue& queue);
    ~FakeHttp() override;
    FakeHttp(const FakeHttp&) = delete;
    FakeHttp& operator=(const FakeHttp&) = delete;

    void setResponse(const std::string& url, HttpResponse response);
    // A plain answer: ok for 2xx.
    void setResponse(const std::string& url, int status, std::string body);

    // An URL with no response set gets what an unreachable host gives: ok=false, status 0, an error.
    // The answer is the one set when get() is called.
    void get(const std::string& url, double timeoutSeconds, Done done) override;

    // Every request made so far, in order.
    const std::vector<Request>& requests() const { return requests_; }

  private:
    MainThreadQueue& queue_;
    // Cleared on destruction, so answers not yet drained are dropped like a real backend's.
    std::shared_ptr<bool> alive_;
    std::unordered_map<std::string, HttpResponse> responses_;
    std::vector<Request> requests_;
};

}  // namespace tr
