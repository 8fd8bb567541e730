/*
 * Sends GET requests through the browser's fetch and brings each answer back to the callback that
 * asked for it. get() files the request under a fresh id, in the client's own pending_ and in the
 * id map that all clients share, then starts the script. The script reports through
 * trWebHttpSettle to settle(), which finds the client by id, removes both records and posts the
 * answer to the queue.
 */
#include "platform/net/WebHttp.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

namespace tr {
namespace {

std::unordered_map<std::uint32_t, WebHttp*>& owners() {
    static std::unordered_map<std::uint32_t, WebHttp*> map;
    return map;
}

// Counted across all clients, since the map in owners() and the script's table are keyed by id
// alone. The first id is 1.
std::uint32_t nextId() {
    static std::uint32_t id = 0;
    return ++id;
}

bool isHttpUrl(std::string_view url) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return out;
    };
    return lower(url.substr(0, 7)) == "http://" || lower(url.substr(0, 8)) == "https://";
}

// Status 0 with an error text when no answer came; the body's bytes go over as they are.
EM_JS(void, trHttpStart, (std::uint32_t id, const char* url, double timeoutMs), {
    const abort = new AbortController();
    const requests = (Module.trHttpRequests = Module.trHttpRequests || new Map());
    let timedOut = false;
    const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; abort.abort(); }, timeoutMs) : 0;
    requests.set(id, { abort: abort, timer: timer });
    const finish = (status, bytes, error) => {
        if (!requests.has(id)) return;
        requests.delete(id);
        clearTimeout(timer);
        const body = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, body);
        const text = allocateUTF8(error);
        _trWebHttpSettle(id, status, body, bytes.length, text);
        _free(body);
        _free(text);
    };
    fetch(UTF8ToString(url), { signal: abort.signal, credentials: "same-origin", cache: "no-store" })
        .then((response) => response.arrayBuffer().then((buffer) => finish(response.status, new Uint8Array(buffer), "")))
        .catch((e) => finish(0, new Uint8Array(0),
                             timedOut ? "timed out" : "no answer (" + String((e && e.message) || e) + ")"));
});

// The entry goes before the abort: the rejected fetch then finds no entry in finish() and makes no
// call back into C++.
EM_JS(void, trHttpAbort, (std::uint32_t id), {
    const requests = Module.trHttpRequests;
    const request = requests && requests.get(id);
    if (!request) return;
    requests.delete(id);
    clearTimeout(request.timer);
    request.abort.abort();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void trWebHttpSettle(std::uint32_t id, int status, const char* body,
                                                     std::size_t size, const char* error) {
    HttpResponse response;
    response.status = status;
    response.ok = status >= 200 && status < 300;
    // Copied by size, so zero bytes in the body survive and the script can free its buffer on
    // return.
    response.body.assign(body, size);
    if (status == 0) response.error = (error && *error) ? error : "no answer";
    WebHttp::settle(id, std::move(response));
}

WebHttp::WebHttp(MainThreadQueue& queue) : queue_(queue), alive_(std::make_shared<bool>(true)) {}

WebHttp::~WebHttp() {
    *alive_ = false;
    // pending_ holds just the unsettled requests; answers already posted are stopped by alive_
    // instead.
    for (auto& [id, done] : pending_) {
        trHttpAbort(id);
        owners().erase(id);
    }
}

void WebHttp::get(const std::string& url, double timeoutSeconds, Done done) {
    if (!isHttpUrl(url)) {
        HttpResponse refused;
        refused.error = "only http and https addresses can be fetched: " + url;
        // Even a refusal goes through the queue, so the callback does not run inside get().
        deliver(std::move(done), std::move(refused));
        return;
    }
    std::uint32_t id = nextId();
    pending_.emplace(id, std::move(done));
    owners().emplace(id, this);
    // 2.5 seconds become 2500 ms; zero, negative, infinite or NaN become 0, for which the script
    // sets no timer.
    double ms = std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds * 1000.0 : 0.0;
    trHttpStart(id, url.c_str(), ms);
}

void WebHttp::settle(std::uint32_t id, HttpResponse response) {
    auto owner = owners().find(id);
    if (owner == owners().end()) return;
    WebHttp* http = owner->second;
    owners().erase(owner);
    auto request = http->pending_.find(id);
    if (request == http->pending_.end()) return;
    // Moved out first, as erasing the entry destroys the stored callback.
    Done done = std::move(request->second);
    http->pending_.erase(request);
    http->deliver(std::move(done), std::move(response));
}

void WebHttp::deliver(Done done, HttpResponse response) {
    // The lambda shares the flag, so it can be read after the client is gone; `this` is not
    // captured.
    queue_.post([alive = alive_, done = std::move(done), response = std::move(response)] {
        if (*alive && done) done(response);
    });
}

}  // namespace tr
