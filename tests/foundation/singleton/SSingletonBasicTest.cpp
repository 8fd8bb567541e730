/*
 * Checks that SSingletonBasic makes its object on first request, drops it on DestroyInstance and
 * makes a new one afterwards.
 */
#include <gtest/gtest.h>

#include "foundation/singleton/SSingletonBasic.h"

namespace {

class Plain : public InHouseSDK::SSingletonBasic<Plain> {
  public:
    int value = 0;
};

TEST(SSingletonBasic, ExistsFromTheFirstInstanceUntilDestroyInstance) {
    // The instance is shared by the whole process, so an earlier use could have left one.
    Plain::DestroyInstance();
    EXPECT_FALSE(Plain::HasInstance());
    EXPECT_FALSE(Plain::HasInstance());  // asking does not create

    std::shared_ptr<Plain> first = Plain::Instance();
    first->value = 7;
    EXPECT_TRUE(Plain::HasInstance());
    EXPECT_EQ(Plain::Instance(), first);

    Plain::DestroyInstance();
    EXPECT_FALSE(Plain::HasInstance());
    std::shared_ptr<Plain> second = Plain::Instance();
    // The old object is still held by first, so the new one cannot reuse its address.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(first->value, 7);  // a holder keeps the forgotten one
    Plain::DestroyInstance();
}

TEST(SSingletonBasic, BaseInitClearsTheFlag) {
    Plain p;
    p.IsInited = true;
    p.Init();
    EXPECT_FALSE(p.IsInited);
}

}  // namespace
