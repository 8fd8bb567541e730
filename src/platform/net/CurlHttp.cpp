/*
 * Fetches URLs on one worker thread through a curl multi handle, so several transfers can run side
 * by side. A request goes from get into incoming_, is taken by run, turned into a Transfer by
 * start, and turned into a response by collect once curl reports it finished. Every answer,
 * failures included, leaves through deliver, which posts the callback to the queue instead of
 * calling it. mutex_ guards incoming_ and stopping_; the map of running transfers needs no lock
 * because only the worker uses it until it is joined.
 */
#include "platform/net/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace tr {

namespace {

// A long because curl_easy_setopt is variadic and reads a long for numeric options; a plain int
// would be passed with the wrong size on some targets.
constexpr long kMaxRedirects = 5;
constexpr double kDefaultTimeoutSeconds = 30;
// One day is 86,400,000 ms, which still fits a 32-bit long.
constexpr double kMaxTimeoutSeconds = 24 * 60 * 60;
// A body past this is refused rather than allowed to eat the memory of a phone.
constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;
// The worker also wakes this often with transfers running, though curl usually wakes it sooner.
constexpr int kPollMs = 1000;
constexpr const char* kUserAgent = "tap-race";

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// Curl keeps raw pointers to this object and to its error buffer, so it lives on the heap and must
// stay at one address while the transfer runs.
struct Transfer {
    std::unique_ptr<CURL, EasyCleanup> easy;
    Http::Done done;
    std::string body;
    // Tells our own abort in appendBody apart from curl's other failures, so responseOf can give a
    // clearer message.
    bool tooLarge = false;
    // Stays empty if curl has no detail to give; responseOf then falls back to the general text
    // for the result code.
    char error[CURL_ERROR_SIZE] = {};
};

// Curl calls this on the worker for each piece of the body. Returning fewer bytes than were
// offered makes curl fail the transfer. A body of exactly 33,554,432 bytes still passes; one byte
// more is refused.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    // An exception must not unwind through curl's C code, so a failed allocation ends the transfer
    // the same way as an oversized body.
    try {
        transfer->body.append(data, bytes);
    } catch (const std::exception&) {
        transfer->tooLarge = true;
        return 0;
    }
    return bytes;
}

long timeoutMillis(double seconds, const std::string& url) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::warning("net: bad time-out for " + url + "; using " +
                     std::to_string(int(kDefaultTimeoutSeconds)) + " s");
        seconds = kDefaultTimeoutSeconds;
    }
    // Zero would mean "no time-out" to curl.
    return std::max(1L, std::lround(std::min(seconds, kMaxTimeoutSeconds) * 1000));
}

CURLcode configure(CURL* easy, const std::string& url, long timeoutMs, Transfer& transfer) {
    CURLcode rc = CURLE_OK;
    // After the first failure the remaining options are skipped, so rc keeps the code of the
    // option that failed.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_ERRORBUFFER, transfer.error);
    set(CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    set(CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    set(CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_TIMEOUT_MS, timeoutMs);
    set(CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Signals would reach the whole game, and the worker cannot take them.
    set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A host name still being looked up (offline, a slow name server) must not hold the game's
    // exit for seconds: its lookup thread is left to end by itself.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, kUserAgent);
    set(CURLOPT_WRITEFUNCTION, &appendBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    return rc;
}

// Any completed exchange counts as an answer: a 404 gives status 404 and its body, with ok false
// and no error text. When curl itself fails, status is not filled in and error says why. The body
// is moved out, so call this once per transfer.
HttpResponse responseOf(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        response.status = int(status);
        response.ok = status >= 200 && status < 300;
        response.body = std::move(transfer.body);
    } else if (transfer.tooLarge) {
        response.error = "response larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    } else {
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
    }
    return response;
}

}  // namespace

struct CurlHttp::Request {
    std::string url;
    double timeoutSeconds = 0;
    Done done;
};

// The worker's side: the multi handle and the transfers running in it. Only the worker touches
// it, except curl_multi_wakeup, which any thread may call.
struct CurlHttp::Transfers {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;

    Transfers() = default;
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;
    // Each easy handle leaves the multi handle before running.clear() frees it, and the multi
    // handle goes last.
    ~Transfers() {
        for (auto& [easy, transfer] : running)
            curl_multi_remove_handle(multi, easy);
        running.clear();
        if (multi) curl_multi_cleanup(multi);
    }
};

CurlHttp::CurlHttp(MainThreadQueue& queue)
    : queue_(queue),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      transfers_(std::make_unique<Transfers>()) {
    // The global start-up runs once per process, and its result is kept so that every later
    // instance sees the same failure.
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) {
        Log::error(std::string("net: cannot start libcurl: ") + curl_easy_strerror(initResult));
        // Without a worker the object stays usable: get finds no joinable thread and answers each
        // request with an error.
        return;
    }
    transfers_->multi = curl_multi_init();
    if (!transfers_->multi) {
        Log::error("net: cannot start libcurl: no multi handle");
        return;
    }
    try {
        worker_ = std::thread(&CurlHttp::run, this);
    } catch (const std::exception& e) {
        Log::error(std::string("net: cannot start the HTTP worker: ") + e.what());
    }
}

CurlHttp::~CurlHttp() {
    // Cleared first, so answers already queued, or posted while the worker winds down, do nothing
    // when drained.
    alive_->store(false);
    {
        // Set under the lock, or the worker could miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (transfers_->multi) curl_multi_wakeup(transfers_->multi);
    // The worker uses the members below, so it must end before they are destroyed.
    if (worker_.joinable()) worker_.join();
}

void CurlHttp::get(const std::string& url, double timeoutSeconds, Done done) {
    auto request = std::make_unique<Request>(Request{url, timeoutSeconds, std::move(done)});
    {
        std::lock_guard lock(mutex_);
        if (worker_.joinable() && !stopping_) incoming_.push_back(std::move(request));
    }
    // Null here means the queue took the request. The worker may be asleep on wake_ or inside
    // curl_multi_poll, so both are woken.
    if (!request) {
        wake_.notify_one();
        curl_multi_wakeup(transfers_->multi);
        return;
    }
    deliver(std::move(request->done), {false, 0, {}, "HTTP is not available"});
}

void CurlHttp::deliver(Done done, HttpResponse response) {
    if (!done) return;
    // The lambda holds its own share of alive_ and not this, so it can be drained after the object
    // is gone.
    queue_.post([alive = alive_, done = std::move(done), response = std::move(response)] {
        if (alive->load()) done(response);
    });
}

void CurlHttp::run() {
    for (;;) {
        // Swapped out under the lock and started after it is released, so get does not wait while
        // curl is being set up.
        std::deque<std::unique_ptr<Request>> fresh;
        {
            std::unique_lock lock(mutex_);
            // With transfers running the worker must not block here; it sleeps in curl_multi_poll
            // below instead.
            if (transfers_->running.empty())
                wake_.wait(lock, [&] { return stopping_ || !incoming_.empty(); });
            if (stopping_) return;
            fresh.swap(incoming_);
        }
        try {
            for (auto& request : fresh)
                start(*request);
            int active = 0;
            curl_multi_perform(transfers_->multi, &active);
            collect();
            if (!transfers_->running.empty())
                curl_multi_poll(transfers_->multi, nullptr, 0, kPollMs, nullptr);
        } catch (const std::exception& e) {
            Log::error(std::string("net: HTTP worker: ") + e.what());
        }
    }
}

// Each failure answers the request and lets the Transfer free its easy handle; only a transfer
// curl accepted enters the running map.
void CurlHttp::start(Request& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(request.done);
    transfer->easy.reset(curl_easy_init());
    if (!transfer->easy) {
        deliver(std::move(transfer->done), {false, 0, {}, "cannot start request: out of memory"});
        return;
    }
    CURL* easy = transfer->easy.get();
    CURLcode rc = configure(easy, request.url, timeoutMillis(request.timeoutSeconds, request.url), *transfer);
    if (rc != CURLE_OK) {
        deliver(std::move(transfer->done),
                {false, 0, {}, std::string("cannot start request: ") + curl_easy_strerror(rc)});
        return;
    }
    CURLMcode added = curl_multi_add_handle(transfers_->multi, easy);
    if (added != CURLM_OK) {
        deliver(std::move(transfer->done),
                {false, 0, {}, std::string("cannot start request: ") + curl_multi_strerror(added)});
        return;
    }
    transfers_->running.emplace(easy, std::move(transfer));
}

void CurlHttp::collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(transfers_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Copied out now because the message is no longer valid once the handle is removed from
        // the multi handle.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = transfers_->running.find(easy);
        if (found == transfers_->running.end()) continue;
        // Kept until the end of this pass: responseOf still reads the status from the easy handle,
        // which is freed only after its removal.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_->running.erase(found);
        curl_multi_remove_handle(transfers_->multi, easy);
        HttpResponse response = responseOf(*transfer, result);
        deliver(std::move(transfer->done), std::move(response));
    }
}

}  // namespace tr
