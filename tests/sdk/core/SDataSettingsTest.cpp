// The configuration loader's settings: the shipped document is usable, and anything wrong with a
// document leaves the default in force with a warning.

#include "sdk/core/SDataSettings.h"

#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "sdk/core/LogCapture.h"

namespace InHouseSDK {
namespace {

TEST(SDataSettings, TheShippedDocumentLoadsCleanly) {
    LogCapture log;
    SDataSettings settings = SDataSettings::Load(tr::Assets());
    EXPECT_FALSE(settings.LegacyConfigHost.empty());
    EXPECT_EQ(log.warnings(), 0);
}

// An empty host that is written out is a value of its own and stays empty; the default steps in
// only when the member is missing or unusable. A missing member is normal and silent, while a
// wrong type, broken JSON or a list at the top gives one warning naming the document.
TEST(SDataSettings, ReadsTheLegacyHost) {
    const std::string kDefault = SDataSettings::kDefaultLegacyConfigHost;
    const struct {
        const char* json;
        std::string host;
        bool warned;
    } cases[] = {
        {R"({"LegacyConfigHost": "old.example.net", "Other": 1})", "old.example.net", false},
        {R"({"LegacyConfigHost": ""})", "", false},
        {R"({})", kDefault, false},
        {R"({"LegacyConfigHost": 12})", kDefault, true},
        {R"({"LegacyConfigHost": )", kDefault, true},
        {R"(["old.example.net"])", kDefault, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(SDataSettings::Parse(c.json, "settings.json").LegacyConfigHost, c.host) << c.json;
        EXPECT_EQ(log.warnings("settings.json") == 1, c.warned) << c.json;
    }
    // A new capture, so the count below covers the load from a folder that does not exist and
    // nothing from the table.
    LogCapture log;
    EXPECT_EQ(SDataSettings::Load(tr::Assets("/nonexistent-assets")).LegacyConfigHost, kDefault);
    EXPECT_EQ(log.warnings("missing"), 1);
}

}  // namespace
}  // namespace InHouseSDK
