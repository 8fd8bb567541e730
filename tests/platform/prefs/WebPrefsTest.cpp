// Prefs in the browser's local storage: each write kept at once, typed entries read back, and
// entries that cannot be read ignored but never thrown away.

#include "platform/prefs/WebPrefs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/WebStorage.h"

namespace tr {
namespace {

class WebPrefsStore : public testing::Test {
  protected:
    void SetUp() override {
        // Local storage is shared by all the tests, so each one works under a folder named after
        // itself.
        folder_ = "/data-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // The prefix has no closing slash, so it also matches sibling folders such as the "-other"
        // one used below.
        for (const std::string& key : WebStorage::keysWithPrefix(folder_))
            WebStorage::remove(key);
    }
    std::string entry(const std::string& key) const { return folder_ + "/prefs/" + key; }

    std::string folder_;
};

TEST_F(WebPrefsStore, AWriteIsInStorageAtOnceAndReadBackByTheNextVisit) {
    auto prefs = openWebPrefs(folder_);
    prefs->setInt("coins", 5);
    prefs->setFloat("volume", 0.25f);
    prefs->setString("name", "Lê Văn: A");
    // Read past the prefs object, with no save or close in between, so the entry must have been
    // written by the set call itself. The letter before the colon records the type.
    EXPECT_EQ(WebStorage::get(entry("coins")), "i:5");
    EXPECT_EQ(WebStorage::get(entry("volume")), "f:0.25");
    EXPECT_EQ(WebStorage::get(entry("name")), "s:Lê Văn: A");

    auto next = openWebPrefs(folder_);
    EXPECT_EQ(next->getInt("coins"), 5);
    EXPECT_FLOAT_EQ(next->getFloat("volume"), 0.25f);
    EXPECT_EQ(next->getString("name"), "Lê Văn: A");
    next->deleteKey("coins");
    EXPECT_EQ(WebStorage::get(entry("coins")), std::nullopt);
}

TEST_F(WebPrefsStore, EntriesThatCannotBeReadAreIgnoredAndLeftInPlace) {
    struct Case {
        const char* stored;
        bool readable;
        int asInt;
        std::string asString;
    };
    // Only the first colon separates type from value, so "s:a:b" reads as "a:b". A readable entry
    // of another type still gives the caller's fallback: "i:42" is 42 as an int but "x" as a
    // string. "i:99999999999" is refused because it does not fit a 32-bit int.
    for (const Case& c :
         {Case{"i:42", true, 42, "x"}, Case{"i:-7", true, -7, "x"}, Case{"s:a:b", true, 0, "a:b"},
          Case{"s:", true, 0, ""}, Case{"b:YQBi", true, 0, std::string("a\0b", 3)},
          Case{"b:YQ", false, 0, "x"}, Case{"i:", false, 0, "x"}, Case{"i:12abc", false, 0, "x"},
          Case{"i:99999999999", false, 0, "x"}, Case{"f:one", false, 0, "x"}, Case{"q:1", false, 0, "x"},
          Case{"", false, 0, "x"}, Case{"plain", false, 0, "x"}}) {
        SCOPED_TRACE(c.stored);
        WebStorage::set(entry("k"), c.stored);
        auto prefs = openWebPrefs(folder_);
        EXPECT_EQ(prefs->hasKey("k"), c.readable);
        EXPECT_EQ(prefs->getInt("k"), c.asInt);
        EXPECT_EQ(prefs->getString("k", "x"), c.asString);
        EXPECT_EQ(WebStorage::get(entry("k")), c.stored) << "the entry was changed";
    }
}

TEST_F(WebPrefsStore, DeleteAllClearsOnlyItsOwnFolder) {
    auto mine = openWebPrefs(folder_);
    // This folder's name begins with the first one's, so a deleteAll that matched the bare folder
    // name would wipe it too.
    auto other = openWebPrefs(folder_ + "-other");
    mine->setInt("a", 1);
    mine->setString("b", "two");
    other->setInt("a", 3);
    mine->deleteAll();
    // Opened afresh, so the answer comes from storage and not from what the first object
    // remembers.
    EXPECT_FALSE(openWebPrefs(folder_)->hasKey("a"));
    EXPECT_FALSE(openWebPrefs(folder_)->hasKey("b"));
    EXPECT_EQ(openWebPrefs(folder_ + "-other")->getInt("a"), 3);
    other->deleteAll();
}

}  // namespace
}  // namespace tr
