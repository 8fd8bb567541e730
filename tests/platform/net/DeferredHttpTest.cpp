// Http made on a thread of its own, a frame after the first request: the requests that wait for it
// reach it in order, a backend that cannot be made answers as an unreachable host would, and
// destruction drops what waits.

#include "platform/net/DeferredHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DrainUntil.h"
#include "platform/net/FakeHttp.h"

namespace tr {
namespace {

using namespace std::chrono_literals;

constexpr auto kMaxWait = 5s;

// The making of the backend, held until the test lets it go.
struct Maker {
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool go = false;
    bool makes = true;
    MainThreadQueue* queue = nullptr;
    FakeHttp* made = nullptr;

    DeferredHttp::Make make() {
        return [this]() -> std::unique_ptr<Http> {
            std::unique_lock lock(mutex);
            ++calls;
            changed.notify_all();
            changed.wait(lock, [&] { return go; });
            if (!makes) return nullptr;
            auto fake = std::make_unique<FakeHttp>(*queue);
            fake->setResponse("http://a/", 200, "first");
            fake->setResponse("http://b/", 200, "second");
            made = fake.get();
            return fake;
        };
    }
    bool waitForCall() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kMaxWait, [&] { return calls > 0; });
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            go = true;
        }
        changed.notify_all();
    }
};

class DeferredHttpTest : public ::testing::Test {
  protected:
    DeferredHttpTest() { maker.queue = &queue; }
    MainThreadQueue queue;
    Maker maker;
    std::vector<std::string> answers;
    Http::Done record() {
        return [this](const HttpResponse& r) { answers.push_back(r.ok ? r.body : "failed: " + r.error); };
    }
};

TEST_F(DeferredHttpTest, NothingIsMadeBeforeTheFrameAfterTheFirstRequest) {
    DeferredHttp http(queue, maker.make());
    queue.drain();
    http.get("http://a/", 1, record());
    queue.drain();  // the frame that asked
    {
        std::lock_guard lock(maker.mutex);
        EXPECT_EQ(maker.calls, 0);
    }
    queue.drain();  // the next one starts the making
    EXPECT_TRUE(maker.waitForCall());
    maker.release();
}

TEST_F(DeferredHttpTest, RequestsThatWaitReachTheBackendInOrderAndAnswerOnTheMainThread) {
    DeferredHttp http(queue, maker.make());
    http.get("http://a/", 1, record());
    http.get("http://b/", 2, record());
    queue.drain();
    queue.drain();
    ASSERT_TRUE(maker.waitForCall());
    EXPECT_TRUE(answers.empty());
    maker.release();
    ASSERT_TRUE(drainUntil(queue, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    ASSERT_NE(maker.made, nullptr);
    ASSERT_EQ(maker.made->requests().size(), 2u);
    EXPECT_EQ(maker.made->requests()[1].timeoutSeconds, 2);

    // Once it is there, a request goes straight to it; the answer still comes later.
    http.get("http://a/", 1, record());
    EXPECT_EQ(answers.size(), 2u);
    queue.drain();
    EXPECT_EQ(answers.back(), "first");
    EXPECT_EQ(maker.calls, 1);
}

TEST_F(DeferredHttpTest, WithoutABackendEveryRequestFailsLaterAsAnUnreachableHostWould) {
    maker.makes = false;
    DeferredHttp http(queue, maker.make());
    http.get("http://a/", 1, record());
    queue.drain();
    queue.drain();
    ASSERT_TRUE(maker.waitForCall());
    maker.release();
    ASSERT_TRUE(drainUntil(queue, [&] { return answers.size() == 1; }));
    http.get("http://b/", 1, record());
    EXPECT_EQ(answers.size(), 1u) << "not inside get()";
    queue.drain();
    EXPECT_EQ(answers,
              (std::vector<std::string>{"failed: HTTP is not available", "failed: HTTP is not available"}));
}

TEST_F(DeferredHttpTest, DestructionWaitsForTheMakingAndDropsWhatWaits) {
    std::thread letGo;
    {
        DeferredHttp http(queue, maker.make());
        http.get("http://a/", 1, record());
        queue.drain();
        queue.drain();
        ASSERT_TRUE(maker.waitForCall());
        // Let go while the destructor waits.
        letGo = std::thread([&] { maker.release(); });
    }
    letGo.join();
    EXPECT_NE(maker.made, nullptr) << "the making ran to its end";
    while (queue.drain() > 0) {
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(DeferredHttpTest, DestroyedBeforeItsFirstFrameItMakesNothing) {
    {
        DeferredHttp http(queue, maker.make());
        http.get("http://a/", 1, record());
    }
    while (queue.drain() > 0) {
    }
    EXPECT_EQ(maker.calls, 0);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace tr
