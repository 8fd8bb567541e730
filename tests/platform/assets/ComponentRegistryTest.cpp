/*
 * Checks that a component class which describes fields or handlers but was never added to the
 * registry is reported by name. Two small classes stand for the two cases, one added and one left
 * out; the test reads the list and the logged warnings, then adds the second class and sees it
 * leave the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

class Reached : public Component {
  public:
    int count = 0;
    static void Describe(ComponentInfo<Reached>& info) { info.field("count", &Reached::count); }
};

// Described, and on purpose nowhere added.
class Forgotten : public Component {
  public:
    // Empty, as it is never called: Describe only needs a handler to name.
    void OnClickedForgottenButton() {}
    static void Describe(ComponentInfo<Forgotten>& info) {
        info.handler("OnClickedForgottenButton", &Forgotten::OnClickedForgottenButton);
    }
};

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ComponentRegistry, NamesAndWarnsAboutADescribedClassThatWasNeverAdded) {
    ComponentRegistry registry;
    registry.add<Reached>("Reached");
    std::vector<std::string> missing = registry.unregistered();
    // The list gives full C++ type names, not the short names passed to add, so the unnamed
    // namespace is part of the text to match.
    EXPECT_TRUE(contains(missing, "tr::(anonymous namespace)::Forgotten"));
    EXPECT_FALSE(contains(missing, "tr::(anonymous namespace)::Reached"));

    std::vector<std::string> warnings;
    // The sink writes to the local vector by reference, so it has to be removed before the test
    // returns.
    int sink = Log::addSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    registry.warnUnregistered();
    Log::removeSink(sink);
    EXPECT_TRUE(contains(warnings,
                         "tr::(anonymous namespace)::Forgotten describes fields or handlers but is not "
                         "registered: no template can reach them"));
    // Any mention of the added class in a warning fails, not just the exact sentence.
    for (const std::string& line : warnings)
        EXPECT_EQ(line.find("Reached"), std::string::npos) << line;

    registry.add<Forgotten>("Forgotten");
    EXPECT_FALSE(contains(registry.unregistered(), "tr::(anonymous namespace)::Forgotten"));
}

}  // namespace
}  // namespace tr
