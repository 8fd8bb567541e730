/*
 * Checks that the shuffle permutes a list in place with the random generator of whichever engine
 * is current. No engine is passed to it: a test constructs one with a fixed seed, and that local
 * object is what the shuffle finds while it is alive. The last test therefore needs that no engine
 * is left over from another one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/util/SUtil.h"
#include "platform/engine/Engine.h"

namespace {

using InHouseSDK::SUtil;

std::vector<int> shuffledWithSeed(uint64_t seed, int n) {
    tr::Engine engine(tr::EngineSettings{true, seed});
    std::vector<int> list(static_cast<size_t>(n));
    std::iota(list.begin(), list.end(), 0);
    SUtil::Shuffle(list);
    return list;
}

TEST(SUtilShuffle, ListsOfNoneOrOneElementDrawNoRandomNumber) {
    for (size_t n : {0u, 1u}) {
        tr::Engine engine(tr::EngineSettings{true, 42});
        std::vector<std::string> list(n, "only");
        SUtil::Shuffle(list);
        EXPECT_EQ(list, std::vector<std::string>(n, "only"));
        // The engine's next number equals the first number of a fresh generator seeded with 42
        // just when the shuffle has drawn nothing.
        EXPECT_EQ(engine.random().next(), tr::Random(42).next()) << n << " elements";
    }
}

TEST(SUtilShuffle, KeepsEveryElementAndReplaysWithTheSeed) {
    std::vector<int> a = shuffledWithSeed(7, 12);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(12);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(a, identity);
    EXPECT_EQ(shuffledWithSeed(7, 12), a);
    EXPECT_NE(shuffledWithSeed(8, 12), a);
}

TEST(SUtilShuffle, ReachesEveryOrderOfThree) {
    std::vector<std::vector<int>> seen;
    // Three elements have 3! = 6 orders.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        std::vector<int> order = shuffledWithSeed(seed, 3);
        if (std::find(seen.begin(), seen.end(), order) == seen.end()) seen.push_back(order);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(SUtilShuffle, WithoutAnEngineTheListKeepsItsOrder) {
    ASSERT_EQ(tr::Engine::currentOrNull(), nullptr);
    std::vector<int> list{1, 2, 3};
    SUtil::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

}  // namespace
