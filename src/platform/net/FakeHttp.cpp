/*
 * Answers each get() from a table keyed by URL and posts the result to the queue, so callbacks run
 * when it drains.
 */
#include "platform/net/FakeHttp.h"

namespace tr {

FakeHttp::FakeHttp(MainThreadQueue& queue) : queue_(queue), alive_(std::make_shared<bool>(true)) {}

FakeHttp::~FakeHttp() {
    *alive_ = false;
}

void FakeHttp::setResponse(const std::string& url, HttpResponse response) {
    responses_[url] = std::move(response);
}

void FakeHttp::setResponse(const std::string& url, int status, std::string body) {
    setResponse(url, HttpResponse{status >= 200 && status < 300, status, std::move(body), {}});
}

void FakeHttp::get(const std::string& url, double timeoutSeconds, Done done) {
    // Recorded before the callback check, so a request with no callback still shows up in
    // requests().
    requests_.push_back({url, timeoutSeconds});
    if (!done) return;
    auto found = responses_.find(url);
    // Copied now, so a later setResponse() leaves this answer unchanged.
    HttpResponse response =
        found != responses_.end() ? found->second : HttpResponse{false, 0, {}, "no response set for " + url};
    queue_.post([alive = alive_, done = std::move(done), response = std::move(response)] {
        if (*alive) done(response);
    });
}

}  // namespace tr
