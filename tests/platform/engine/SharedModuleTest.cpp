// Modules of our own loaded on first use: one that is not there answers no entry point, and says
// so once, however often it is asked for.

#include "platform/engine/SharedModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace tr {
namespace {

TEST(SharedModule, AMissingModuleAnswersNullAndIsLoggedOnce) {
    std::vector<std::string> heard;
    int sink = Log::addSink([&](LogLevel, const std::string& line) { heard.push_back(line); },
                            Log::SinkHears::Everything);
    EXPECT_EQ(moduleEntry("libtr_no_such_module.so", "trEntry"), nullptr);
    EXPECT_EQ(moduleEntry("libtr_no_such_module.so", "trOther"), nullptr);
    Log::removeSink(sink);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("libtr_no_such_module.so is not available"), std::string::npos) << heard[0];
}

}  // namespace
}  // namespace tr
