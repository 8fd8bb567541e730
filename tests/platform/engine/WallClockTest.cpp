// The engine's wall clock: a set moment runs on with the frame loop's real time, pauses included,
// and can be set again (a clock moved by the player).

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace tr {
namespace {

constexpr int64_t kNewYear2026 = 1767225600000;  // 2026-01-01T00:00:00Z

TEST(WallClock, RunsOnFromTheSetMomentWithRealTime) {
    Engine engine;
    const struct {
        int frames;
        bool paused;
        int64_t expected;
    } steps[] = {
        {0, false, kNewYear2026},
        {60, false, kNewYear2026 + 1000},
        {120, true, kNewYear2026 + 3000},  // the real clock goes on while the app is away
        {30, false, kNewYear2026 + 3500},
    };
    engine.time().setWallClock(kNewYear2026);
    for (const auto& s : steps) {
        engine.setAppPaused(s.paused);
        for (int i = 0; i < s.frames; ++i)
            engine.step();
        EXPECT_EQ(engine.time().wallMillis(), s.expected) << s.frames;
    }
    engine.time().setWallClock(kNewYear2026 - 3600000);
    EXPECT_EQ(engine.time().wallMillis(), kNewYear2026 - 3600000);
    engine.step();
    EXPECT_EQ(engine.time().wallMillis(), kNewYear2026 - 3600000 + 17);
}

TEST(WallClock, FollowsTheSystemClockUntilSet) {
    Engine engine;
    int64_t before = Time::unixMillis();
    int64_t read = engine.time().wallMillis();
    EXPECT_GE(read, before);
    EXPECT_LE(read, Time::unixMillis());
}

}  // namespace
}  // namespace tr
