// The stand-in that other code's tests use: same delivery rules as the real backend.

#include "platform/net/FakeHttp.h"

#include <gtest/gtest.h>

#include <optional>

namespace tr {
namespace {

TEST(FakeHttp, DeliversTheSetAnswerOnTheNextDrain) {
    MainThreadQueue queue;
    FakeHttp http(queue);
    http.setResponse("https://example.test/config.json", 200, "{}");
    http.setResponse("https://example.test/gone", 404, "no");

    // The third request goes to a URL with no set answer, to see what the fake makes of it.
    std::optional<HttpResponse> config, gone, unknown;
    http.get("https://example.test/config.json", 2.5, [&](const HttpResponse& r) { config = r; });
    http.get("https://example.test/gone", 1, [&](const HttpResponse& r) { gone = r; });
    http.get("https://example.test/other", 1, [&](const HttpResponse& r) { unknown = r; });
    EXPECT_FALSE(config || gone || unknown);

    // The count is 3 because the unknown URL gets a queued answer too.
    EXPECT_EQ(queue.drain(), 3);
    ASSERT_TRUE(config && gone && unknown);
    EXPECT_TRUE(config->ok);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, "{}");
    EXPECT_FALSE(gone->ok);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(gone->body, "no");
    EXPECT_FALSE(unknown->ok);
    // A URL without a set answer fails as an unreachable host does: status 0 and an error text.
    // The 404 above was set, so it keeps its status and body.
    EXPECT_EQ(unknown->status, 0);
    EXPECT_NE(unknown->error, "");

    // Requests are recorded in the order they were made, whether or not an answer was set.
    ASSERT_EQ(http.requests().size(), 3u);
    EXPECT_EQ(http.requests()[0].url, "https://example.test/config.json");
    EXPECT_EQ(http.requests()[0].timeoutSeconds, 2.5);
}

TEST(FakeHttp, DropsAnswersNotDrainedBeforeItIsDestroyed) {
    MainThreadQueue queue;
    bool called = false;
    {
        FakeHttp http(queue);
        http.setResponse("u", 200, "x");
        http.get("u", 1, [&](const HttpResponse&) { called = true; });
    }
    // The queue outlives the fake, so this drain would run the callback if the answer were still
    // live.
    queue.drain();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tr
