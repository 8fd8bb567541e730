// Real requests against a server on 127.0.0.1 started by the test; answers come through the queue.

#include "platform/net/CurlHttp.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DrainUntil.h"
#include "LoopbackServer.h"
#include "TempDir.h"

namespace {

// Names under kStalledDomain are looked up as on a machine whose name server never answers: the
// lookup is held until the test lets it go (or a long cap passes). Every other name is looked up
// for real.
constexpr const char* kStalledDomain = ".stall.test";
// Far longer than kMaxWait, yet finite: a destructor that waits for the lookup makes the test fail
// after 20 seconds instead of hanging it.
constexpr auto kStallCap = std::chrono::seconds(20);

// Shared by the test and the threads that look names up; the mutex guards the three fields below
// it. Nothing sets released back to false, so once it is true a later stalled lookup returns at
// once.
struct StalledLookups {
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool released = false;
    bool heldToTheCap = false;
};

// A local static is built on first use, and C++ makes that safe when several threads get here
// together.
StalledLookups& stalled() {
    static StalledLookups lookups;
    return lookups;
}

bool isStalledName(const char* node) {
    std::string name = node ? node : "";
    std::string tail = kStalledDomain;
    // True for a name that ends in the domain and has something before it. "cdn.stall.test" has 14
    // characters and the tail 11, so the comparison starts at index 3. A null node becomes "" and
    // goes to the real lookup.
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Takes the place of the C library's lookup for the whole test program (libcurl's lookup threads
// call it through the dynamic linker).
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    if (isStalledName(node)) {
        StalledLookups& lookups = stalled();
        std::unique_lock lock(lookups.mutex);
        // Counted and announced before the wait, so the test can tell that a lookup is really
        // under way.
        ++lookups.entered;
        lookups.changed.notify_all();
        // The wait gives up the mutex while it sleeps, which lets the test read and set the
        // fields. It returns false when the cap passes with released still unset.
        if (!lookups.changed.wait_for(lock, kStallCap, [&] { return lookups.released; }))
            lookups.heldToTheCap = true;
        return EAI_NONAME;
    }
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    // RTLD_NEXT finds the definition that comes after this one in the search order. Calling
    // getaddrinfo by name here would call this function again without end.
    static Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, result) : EAI_FAIL;
}

namespace tr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kMaxWait = 5s;
// For requests to "/silent", so that their time-out comes well inside the wait that drainUntil
// allows.
constexpr double kShortTimeout = 0.3;
constexpr double kLongTimeout = 5;

std::optional<std::string> route(const std::string& path) {
    if (path == "/hello") return LoopbackServer::reply(200, "OK", "hello from the loopback");
    if (path == "/created") return LoopbackServer::reply(201, "Created", "made");
    if (path == "/missing") return LoopbackServer::reply(404, "Not Found", "nothing here");
    if (path == "/broken") return LoopbackServer::reply(500, "Internal Server Error", "oops");
    if (path == "/moved") return LoopbackServer::reply(302, "Found", "", "Location: /hello\r\n");
    // Redirects to itself, so nothing but the client's own limit ends the chain.
    if (path == "/loop") return LoopbackServer::reply(302, "Found", "", "Location: /loop\r\n");
    return std::nullopt;  // "/silent" and anything else: never answer
}

// A loopback port with nothing listening on it.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one and getsockname reads back which. The socket
    // never listens and is closed before the number is used, so a connection to it is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class CurlHttpTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A proxy from the environment must not see requests meant for our own server.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
    }
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    // The queue and the server are members while each CurlHttp is local to a test body, so both
    // outlive the client that uses them.
    MainThreadQueue queue_;
    LoopbackServer server_{route};
};

TEST_F(CurlHttpTest, AnswersCarryStatusBodyAndError) {
    // The rows tell two kinds of failure apart. A 404 or 500 is an answer: ok is false, but status
    // and body are kept and error is empty. When no final answer comes, as with a time-out or a
    // redirect loop, status is 0, body is empty and error has text.
    struct Row {
        const char* what;
        std::string url;
        double timeout;
        bool ok;
        int status;
        std::string body;
        bool error;
    };
    const std::vector<Row> rows = {
        {"200", server_.url("/hello"), kLongTimeout, true, 200, "hello from the loopback", false},
        {"201 is ok too", server_.url("/created"), kLongTimeout, true, 201, "made", false},
        {"404 keeps its body", server_.url("/missing"), kLongTimeout, false, 404, "nothing here", false},
        {"500", server_.url("/broken"), kLongTimeout, false, 500, "oops", false},
        {"redirect followed", server_.url("/moved"), kLongTimeout, true, 200, "hello from the loopback",
         false},
        {"redirect loop", server_.url("/loop"), kLongTimeout, false, 0, "", true},
        {"time-out", server_.url("/silent"), kShortTimeout, false, 0, "", true},
        {"unreachable", "http://127.0.0.1:" + std::to_string(closedPort()) + "/hello", kLongTimeout, false, 0,
         "", true},
        {"malformed url", "http://[::1", kLongTimeout, false, 0, "", true},
    };

    CurlHttp http(queue_);
    // Sized before the first request and not resized after, as the callbacks write into it by
    // index. The answers may arrive in any order.
    std::vector<std::optional<HttpResponse>> answers(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        http.get(rows[i].url, rows[i].timeout, [&answers, i](const HttpResponse& r) { answers[i] = r; });
    for (auto& answer : answers)
        EXPECT_FALSE(answer) << "answered inside get()";

    ASSERT_TRUE(drainUntil(queue_, [&] {
        for (auto& answer : answers)
            if (!answer) return false;
        return true;
    }));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const HttpResponse& r = *answers[i];
        EXPECT_EQ(r.ok, rows[i].ok);
        EXPECT_EQ(r.status, rows[i].status);
        EXPECT_EQ(r.body, rows[i].body);
        EXPECT_EQ(!r.error.empty(), rows[i].error) << r.error;
    }
}

TEST_F(CurlHttpTest, FollowsAtMostFiveRedirects) {
    CurlHttp http(queue_);
    std::optional<HttpResponse> answer;
    http.get(server_.url("/loop"), kLongTimeout, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(drainUntil(queue_, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    // The first request plus five followed redirects make six hits. The server counts a hit before
    // it replies, so the count is complete once the answer is here.
    EXPECT_EQ(server_.hits("/loop"), 1 + 5);
}

TEST_F(CurlHttpTest, RefusesSchemesOtherThanHttp) {
    TempDir dir{"tr-http"};
    fs::path file = dir / "secret.txt";
    // The file really exists, so a failure comes from the scheme and not from a missing file.
    std::ofstream(file) << "local file";

    CurlHttp http(queue_);
    std::optional<HttpResponse> answer;
    http.get("file://" + file.string(), kLongTimeout, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(drainUntil(queue_, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->body, "");
    EXPECT_NE(answer->error, "");
}

// Covers both places a request can be when its CurlHttp goes: answered and waiting in the queue,
// or still waiting for the server. The flags live outside the inner block, so a late callback
// could still set them.
TEST_F(CurlHttpTest, NoCallbackRunsAfterDestruction) {
    bool inFlightCalled = false;
    bool postedCalled = false;
    {
        CurlHttp http(queue_);
        http.get(server_.url("/hello"), kLongTimeout, [&](const HttpResponse&) { postedCalled = true; });
        // Wait for the answer to be posted, but do not run it.
        auto deadline = std::chrono::steady_clock::now() + kMaxWait;
        // drainUntil will not do here, because it would run the answer that has to stay queued.
        while (queue_.empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(queue_.empty());
        http.get(server_.url("/silent"), kLongTimeout, [&](const HttpResponse&) { inFlightCalled = true; });
    }
    EXPECT_EQ(queue_.drain(), 1);  // the posted answer runs as a no-op
    EXPECT_FALSE(postedCalled);
    EXPECT_FALSE(inFlightCalled);
    EXPECT_TRUE(queue_.empty());
}

TEST_F(CurlHttpTest, DestroyingItDoesNotWaitForAHostNameStillBeingLookedUp) {
    StalledLookups& lookups = stalled();
    bool answered = false;
    {
        CurlHttp http(queue_);
        http.get("http://cdn.stall.test/config.json", kLongTimeout,
                 [&](const HttpResponse&) { answered = true; });
        // Without this wait the destructor could run before the lookup began, and the test would
        // prove nothing. The lock is declared after http, so it is released before http is
        // destroyed.
        std::unique_lock lock(lookups.mutex);
        ASSERT_TRUE(lookups.changed.wait_for(lock, kMaxWait, [&] { return lookups.entered > 0; }));
    }
    {
        std::lock_guard lock(lookups.mutex);
        // A destructor that joined the lookup would have sat until the cap, and the lookup would
        // have set this flag.
        EXPECT_FALSE(lookups.heldToTheCap) << "the destructor waited for the lookup";
        // Lets the lookup thread finish now instead of at the cap.
        lookups.released = true;
    }
    lookups.changed.notify_all();
    queue_.drain();
    EXPECT_FALSE(answered);
}

TEST_F(CurlHttpTest, ABadTimeOutFallsBackToADefault) {
    CurlHttp http(queue_);
    std::optional<HttpResponse> answer;
    http.get(server_.url("/hello"), -1, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(drainUntil(queue_, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok);
}

}  // namespace
}  // namespace tr
