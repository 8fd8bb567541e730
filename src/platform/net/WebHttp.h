#pragma once
// Http through the browser's fetch, with an abort at the time-out; answers are posted to the
// main-thread queue, so they arrive in a later frame as the desktop client's do. Destroying it
// aborts what is pending: those callbacks never run. Cross-origin addresses need the other
// site's consent (CORS); without it the answer is a failure with status 0.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Http.h"

namespace tr {

class WebHttp final : public Http {
  public:
    // QUEUE must outlive this object.
    explicit WebHttp(MainThreadQueue& queue);
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    // http and https only.
    void get(const std::string& url, double timeoutSeconds, Done done) override;

    // From the page, when fetch settles; unknown ids (aborted, or of a destroyed client) are ignored.
    static void settle(std::uint32_t id, HttpResponse response);

  private:
    void deliver(Done done, HttpResponse response);

    MainThreadQueue& queue_;
    std::shared_ptr<bool> alive_;
    std::unordered_map<std::uint32_t, Done> pending_;
};

}  // namespace tr
