// Reading the configuration document: exact member names, empty values for what is missing or of
// the wrong type (with a warning), clamped numbers and lists, and the documents that are refused.

#include "sdk/core/model/SDataModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "sdk/core/LogCapture.h"
#include "sdk/core/model/SuggestGlobalModel.h"

namespace InHouseSDK {
namespace {

// A comma goes in only once out holds text, so {"neta", "netb"} gives "neta,netb" and an empty
// list gives "". For the same reason an empty first part leaves no trace: {"", "a"} gives "a".
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ",") + p;
    return out;
}

// Flattens the list to one string, so a single comparison covers the number of entries, their
// order and their ids.
std::string gameIds(const std::vector<SuggestItemModel>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item.GameID);
    return join(ids);
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A refused document is
// reported here and still returned as null, so callers check the pointer before using it.
std::unique_ptr<SDataModel> read(const std::string& text) {
    std::string error;
    std::unique_ptr<SDataModel> model = SDataModel::FromText(text, "test.json", error);
    EXPECT_TRUE(model) << text << ": " << error;
    return model;
}

TEST(SDataModel, ReadsMembersByExactNameAndWhatIsWrongAsEmpty) {
    using Read = std::function<std::string(const SDataModel&)>;
    Read applyLang = [](const SDataModel& m) { return std::to_string(m.App.ApplyLang); };
    Read gameId = [](const SDataModel& m) { return m.App.GameID; };
    Read bannerOrder = [](const SDataModel& m) { return join(m.AdsModel.BannerOrder); };
    // Numbers are judged by value, not spelling: 1.0 reads as 1, while 1.5 reads as 0 instead of
    // being rounded. Beyond the range of int they are clamped to the nearer limit, so -1e12 gives
    // INT_MIN. A null reads as empty without the warning a wrong type causes, and unknown members
    // or names in another case are passed over silently. A wrong entry inside a list is dropped
    // alone; its neighbours stay.
    const struct {
        const char* document;
        Read read;
        std::string expected;
        const char* warningAbout;  // null: no warning at all
    } cases[] = {
        {R"({"App": {}})", applyLang, "0", nullptr},
        {R"({"App": {"ApplyLang": 1}})", applyLang, "1", nullptr},
        {R"({"App": {"ApplyLang": 1.0}})", applyLang, "1", nullptr},
        {R"({"App": {"ApplyLang": "1"}})", applyLang, "0", "App.ApplyLang is a text"},
        {R"({"App": {"ApplyLang": true}})", applyLang, "0", "App.ApplyLang is a boolean"},
        {R"({"App": {"ApplyLang": 1.5}})", applyLang, "0", "App.ApplyLang is 1.5"},
        {R"({"App": {"ApplyLang": 1e12}})", applyLang, std::to_string(INT_MAX),
         "App.ApplyLang is out of range"},
        {R"({"App": {"ApplyLang": -1e12}})", applyLang, std::to_string(INT_MIN),
         "App.ApplyLang is out of range"},
        {R"({"App": {"ApplyLang": 18446744073709551615}})", applyLang, std::to_string(INT_MAX),
         "out of range"},
        {R"({"App": {"ApplyLang": -7}})", applyLang, "-7", nullptr},
        {R"({"App": {"ApplyLang": null}})", applyLang, "0", nullptr},
        {R"({"app": {"ApplyLang": 1}, "App": {"applylang": 1}})", applyLang, "0", nullptr},
        {R"({"App": {"ApplyLang": 1, "Later": {"x": [1]}}, "Future": 2})", applyLang, "1", nullptr},
        {R"({"App": {"GameID": "tap_race"}})", gameId, "tap_race", nullptr},
        {R"({"App": {"GameID": 7}})", gameId, "", "App.GameID is a number"},
        {R"({"App": {"GameID": ["tap_race"]}})", gameId, "", "App.GameID is a list"},
        {R"({"App": [1], "Suggest": {}})", gameId, "", "App is a list, not an object"},
        {R"({"AdsModel": {"BannerOrder": ["neta", "netb"]}})", bannerOrder, "neta,netb", nullptr},
        {R"({"AdsModel": {"BannerOrder": "neta"}})", bannerOrder, "", "AdsModel.BannerOrder is a text"},
        {R"({"AdsModel": {"BannerOrder": ["neta", 3, "netb"]}})", bannerOrder, "neta,netb",
         "AdsModel.BannerOrder[1] is a number"},
        {R"({"App": {}, "AdsModel": 5})", bannerOrder, "", "AdsModel is a number"},
        {R"({"AdsModel": {"NetB": {"IsOn": 1, "GameId": "4417093"}}})",
         [](const SDataModel& m) { return std::to_string(m.AdsModel.NetB.IsOn) + m.AdsModel.NetB.GameId; },
         "14417093", nullptr},
        {R"({"Suggest": {"Packages": [{"GameID": "a"}, 4, {"GameID": "b"}]}})",
         [](const SDataModel& m) { return gameIds(m.Suggest.Packages); }, "a,b",
         "Suggest.Packages[1] is a number"},
        {R"({"Suggest": {"Packages": [{"GameID": "a", "ResW": "960"}]}})",
         [](const SDataModel& m) { return std::to_string(m.Suggest.Packages.at(0).ResW); }, "0",
         "Suggest.Packages[0].ResW is a text"},
        {R"({"PushNoti": {"IsOn": 1}})",
         [](const SDataModel& m) {
             // Two list sizes and two texts that the document does not supply are glued together:
             // "0" + "" + "0" + "" is "00", so a stray value in any of the four changes the
             // result.
             return std::to_string(m.PushNoti.Packpages.size()) + m.Social.FanpageUrl +
                    std::to_string(m.Suggest.Packages.size()) + m.AdsModel.NetA.AppID;
         },
         "00", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh capture per row, made before the document is read, keeps one row's warnings out
        // of the next row's count.
        LogCapture log;
        std::unique_ptr<SDataModel> model = read(c.document);
        if (!model) continue;
        EXPECT_EQ(c.read(*model), c.expected) << c.document;
        if (c.warningAbout) {
            // The count must be exactly 1: a section of the wrong type, such as "App": [1], warns
            // once for itself and not again for the members that then read as empty.
            EXPECT_EQ(log.warnings(c.warningAbout), 1) << c.document;
            EXPECT_EQ(log.warnings("test.json: "), 1) << "warnings name the file: " << c.document;
        } else {
            EXPECT_EQ(log.warnings(), 0) << c.document;
        }
    }
}

TEST(SDataModel, HugeListsAreCutWithAWarning) {
    std::string packages, orders;
    for (int i = 0; i < 300; ++i) {
        // The raw strings split around the number: i = 7 appends ,{"GameID": "g7"} and i = 0 has
        // no leading comma, which JSON would not allow.
        packages += std::string(i ? "," : "") + R"({"GameID": "g)" + std::to_string(i) + R"("})";
        orders += std::string(i ? "," : "") + "\"neta\"";
    }
    LogCapture log;
    std::unique_ptr<SDataModel> model = read(R"({"Suggest": {"Packages": [)" + packages +
                                             R"(]}, "AdsModel": {"BannerOrder": [)" + orders + "]}}");
    ASSERT_TRUE(model);
    // This has to be an ASSERT, since back() on an empty list is undefined.
    ASSERT_EQ(model->Suggest.Packages.size(), SJsonReader::kMaxListEntries);
    // Ids start at g0, so a last id of the limit minus one shows that the head of the list was
    // kept and the tail dropped.
    EXPECT_EQ(model->Suggest.Packages.back().GameID, "g" + std::to_string(SJsonReader::kMaxListEntries - 1));
    EXPECT_EQ(model->AdsModel.BannerOrder.size(), SJsonReader::kMaxListEntries);
    // One warning per list, each giving the length before the cut.
    EXPECT_EQ(log.warnings("has 300 entries"), 2);
}

TEST(SDataModel, RefusesDocumentsThatAreNoConfiguration) {
    // The last two rows are well-formed objects and still refused: a section counts only when it
    // is an object, so "App": 3 does not help. One proper section is enough, which is why "App":
    // [1] beside "Suggest": {} is accepted in the first test.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {" \n\t", "blank"},
        {R"({"App": {"GameID": "tap_ra)", "not JSON"},
        {"<html><body>502 Bad Gateway</body></html>", "not JSON"},
        {"{\"App\": {\"GameID\": \"\xff\xfe\"}}", "not JSON"},  // not UTF-8
        {"[1, 2]", "a list, not a JSON object"},
        {"\"config\"", "a text, not a JSON object"},
        {"null", "null, not a JSON object"},
        {R"({"error": "not found", "status": 404})", "no configuration section"},
        {R"({"ID": 4, "App": 3})", "no configuration section"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SDataModel::FromText(c.text, "test.json", error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

// Packages must be present and a list, but it may be empty; IsOn may be missing. "No games" is
// thus a usable answer, distinct from an unusable document.
TEST(SuggestGlobalModel, NeedsAPackagesList) {
    const struct {
        const char* text;
        bool usable;
        const char* ids;
    } cases[] = {
        {R"({"IsOn": 1, "Packages": [{"GameID": "a"}, {"GameID": "b"}]})", true, "a,b"},
        {R"({"Packages": []})", true, ""},
        {R"({"IsOn": 1})", false, ""},
        {R"({"Packages": {"GameID": "a"}})", false, ""},
        {R"([{"GameID": "a"}])", false, ""},
        {"{\"Packages\": [", false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        std::optional<SuggestGlobalModel> model = SuggestGlobalModel::FromText(c.text, "global.json", error);
        ASSERT_EQ(model.has_value(), c.usable) << c.text << ": " << error;
        EXPECT_EQ(model ? gameIds(model->Packages) : "", c.ids) << c.text;
        // The error text is filled exactly when no model is returned, so either can be tested for
        // failure.
        EXPECT_EQ(error.empty(), c.usable) << c.text;
    }
}

}  // namespace
}  // namespace InHouseSDK
