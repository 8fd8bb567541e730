/*
 * Checks the mean, 95th percentile, worst value and frame count that FrameCost gives for recorded
 * frame times, and that old frames drop out of the figures but not out of the count.
 */
#include "app/FrameCost.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tr {
namespace {

TEST(FrameCost, SumsUpTheKeptFrames) {
    struct Case {
        std::vector<double> frames;
        double mean, p95, worst;
    };
    std::vector<double> twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(i);
    // For 1 to 20 the mean is 210 / 20 = 10.5 and the 95th percentile is the 19th value; of two
    // values it is the larger, and no frames give zeros.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{2.0}, 2.0, 2.0, 2.0},
        {{1, 3}, 2.0, 3.0, 3.0},
        {twenty, 10.5, 19.0, 20.0},
    };
    for (const Case& c : cases) {
        FrameCost cost;
        for (double f : c.frames)
            cost.record(f);
        EXPECT_DOUBLE_EQ(cost.mean(), c.mean);
        EXPECT_DOUBLE_EQ(cost.percentile95(), c.p95);
        EXPECT_DOUBLE_EQ(cost.worst(), c.worst);
        EXPECT_EQ(cost.frames(), c.frames.size());
    }
}

TEST(FrameCost, KeepsOnlyTheLastFramesButCountsAll) {
    FrameCost cost;
    cost.record(1000.0);  // the start-up frame, long gone from the ring at the end
    for (std::size_t i = 0; i < FrameCost::kKept; ++i)
        cost.record(1.0);
    // One record more than the ring holds pushes out the 1000, so the worst is 1.
    EXPECT_EQ(cost.frames(), FrameCost::kKept + 1);
    EXPECT_DOUBLE_EQ(cost.worst(), 1.0);
    auto j = nlohmann::json::parse(cost.json());
    EXPECT_EQ(j["frames"], FrameCost::kKept + 1);
    EXPECT_DOUBLE_EQ(j["meanMs"].get<double>(), 1.0);
    cost.clear();
    EXPECT_EQ(cost.frames(), 0u);
}

}  // namespace
}  // namespace tr
