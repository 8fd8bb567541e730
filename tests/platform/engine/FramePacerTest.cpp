/*
 * Feeds FramePacer invented clock times and checks the sleep it asks for after each frame. The
 * test adds both the work and the returned sleep to its own clock, so nothing really waits.
 */
#include "platform/engine/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tr {
namespace {

// Each frame's work in seconds, and the sleep the pacer asks for after it, at 60 frames a second.
struct Case {
    const char* what;
    // The two lists run in step: sleeps[i] is the answer expected after work[i], so they need
    // equal lengths.
    std::vector<double> work;
    std::vector<double> sleeps;
};

TEST(FramePacer, SleepsTheRestOfEachFrameAndNeverCatchesUpAfterALateOne) {
    const double f = 1.0 / 60;
    const Case cases[] = {
        {"a light frame sleeps the rest of its beat", {0.002, 0.002}, {f - 0.002, f - 0.002}},
        {"more than half a frame of work still sleeps", {0.012}, {f - 0.012}},
        {"a frame as long as the beat sleeps nothing", {f}, {0}},
        {"a late frame starts a new beat", {0.05, 0.002}, {0, f - 0.002}},
        {"no frame sleeps longer than one beat", {0, 0, 0}, {f, f, f}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(60);
        double now = 0;
        for (size_t i = 0; i < c.work.size(); ++i) {
            // In the late case the clock reaches 0.05, past the beat of 0.0167, so the sleep is 0;
            // the next 0.002 of work is measured from there and leaves about 0.0147.
            now += c.work[i];
            double sleep = pacer.sleepAfterFrame(now);
            EXPECT_NEAR(sleep, c.sleeps[i], 1e-9) << c.what << ", frame " << i;
            now += sleep;
        }
    }
}

TEST(FramePacer, TheBeatFollowsTheTargetRate) {
    for (int fps : {30, 60, 120}) {
        FramePacer pacer(fps);
        EXPECT_NEAR(pacer.sleepAfterFrame(0.0), 1.0 / fps, 1e-12) << fps;
    }
    FramePacer broken(0);
    EXPECT_NEAR(broken.frameSeconds(), 1.0, 1e-12) << "a rate below 1 counts as 1";
}

}  // namespace
}  // namespace tr
