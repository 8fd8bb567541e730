// The store's rules, checked on every backend: in memory, in SQLite, and in SQLite reopened.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/StoredPrefs.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Stored is the machine's own store (SQLite, or local storage in the browser build).
enum class Backend { Memory, Stored, StoredReopened };

// GoogleTest puts this into the test's name, so it must be unique and made of letters, digits or
// underscores.
std::string backendName(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
        case Backend::Memory:
            return "Memory";
        case Backend::Stored:
            return "Stored";
        case Backend::StoredReopened:
            return "StoredReopened";
    }
    return "Unknown";
}

// One row: act changes an empty store, then key is read as all three types. A value read as a type
// it was not stored as gives the default, so after setInt("a", 42) the float is -7.5 and the
// string "dflt". The odd defaults keep a fallback from looking like a stored value or a plain
// zero.
struct Case {
    const char* what;
    std::function<void(Prefs&)> act;
    std::string key;
    bool has;
    int asInt;             // read with default -7
    float asFloat;         // read with default -7.5
    std::string asString;  // read with default "dflt"
};

// The length is needed: without it the string would stop at the zero byte and hold just "a". It
// stands above kCases because that table copies it while it is being built.
const std::string kNulAndUtf8("a\0b\xc3\xa9", 5);

const Case kCases[] = {
    {"nothing set", [](Prefs&) {}, "a", false, -7, -7.5f, "dflt"},
    {"an int", [](Prefs& p) { p.setInt("a", 42); }, "a", true, 42, -7.5f, "dflt"},
    {"a float", [](Prefs& p) { p.setFloat("a", 0.25f); }, "a", true, -7, 0.25f, "dflt"},
    {"a string", [](Prefs& p) { p.setString("a", "hi"); }, "a", true, -7, -7.5f, "hi"},
    {"an empty string is still a value", [](Prefs& p) { p.setString("a", ""); }, "a", true, -7, -7.5f, ""},
    {"bytes kept exactly", [](Prefs& p) { p.setString("a", kNulAndUtf8); }, "a", true, -7, -7.5f,
     kNulAndUtf8},
    {"extreme int", [](Prefs& p) { p.setInt("a", INT_MIN); }, "a", true, INT_MIN, -7.5f, "dflt"},
    {"a digit string is not an int", [](Prefs& p) { p.setString("a", "5"); }, "a", true, -7, -7.5f, "5"},
    {"an int is not a float", [](Prefs& p) { p.setInt("a", 3); }, "a", true, 3, -7.5f, "dflt"},
    {"overwrite",
     [](Prefs& p) {
         p.setInt("a", 1);
         p.setInt("a", 2);
     },
     "a", true, 2, -7.5f, "dflt"},
    {"new type replaces old",
     [](Prefs& p) {
         p.setInt("a", 1);
         // A key holds one value of one type, so the int is gone and getInt gives its default, not
         // 1.
         p.setString("a", "x");
     },
     "a", true, -7, -7.5f, "x"},
    {"deleted key",
     [](Prefs& p) {
         p.setInt("a", 5);
         p.deleteKey("a");
     },
     "a", false, -7, -7.5f, "dflt"},
    {"deleting another key leaves this one",
     [](Prefs& p) {
         p.setInt("a", 5);
         p.deleteKey("b");
     },
     "a", true, 5, -7.5f, "dflt"},
    {"delete all",
     [](Prefs& p) {
         p.setInt("a", 5);
         p.setString("b", "x");
         p.deleteAll();
     },
     "b", false, -7, -7.5f, "dflt"},
    {"set again after delete all",
     [](Prefs& p) {
         p.setInt("a", 5);
         p.deleteAll();
         // The store stays usable after deleteAll, and the old int does not show through: getInt
         // gives -7, not 5.
         p.setFloat("a", 1.5f);
     },
     "a", true, -7, 1.5f, "dflt"},
    {"empty key", [](Prefs& p) { p.setInt("", 9); }, "", true, 9, -7.5f, "dflt"},
};

class PrefsBackends : public testing::TestWithParam<Backend> {
  protected:
    // Runs after the test body, when the body's own Prefs has been destroyed.
    void TearDown() override { testing_prefs::forgetStoredPrefs(folder_); }

    std::unique_ptr<Prefs> open() {
        if (GetParam() == Backend::Memory) return std::make_unique<MemoryPrefs>();
        return testing_prefs::openStoredPrefs(folder_);
    }
    // Takes the store over and gives back the one to go on with: the same object, or for
    // StoredReopened a new one on the same folder.
    std::unique_ptr<Prefs> reopenIfAsked(std::unique_ptr<Prefs> prefs) {
        if (GetParam() != Backend::StoredReopened) return prefs;
        // The old store is closed before the new one opens, so what is read next must have been
        // kept outside the object.
        prefs.reset();
        return testing_prefs::openStoredPrefs(folder_);
    }

    TempDir folder_{"tr-prefs"};
};

TEST_P(PrefsBackends, ReadsEachTypeBackAndOtherTypesAsTheDefault) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each row needs an empty store, and the stored backends share one folder. The last row's
        // Prefs is already gone, as it was local to the loop.
        testing_prefs::forgetStoredPrefs(folder_);
        auto prefs = open();
        c.act(*prefs);
        prefs = reopenIfAsked(std::move(prefs));
        EXPECT_EQ(prefs->hasKey(c.key), c.has);
        EXPECT_EQ(prefs->getInt(c.key, -7), c.asInt);
        EXPECT_EQ(prefs->getFloat(c.key, -7.5f), c.asFloat);
        EXPECT_EQ(prefs->getString(c.key, "dflt"), c.asString);
    }
}

TEST_P(PrefsBackends, DefaultsWithoutAnArgumentAreZeroAndEmpty) {
    auto prefs = open();
    prefs->setString("name", "Ada");
    prefs = reopenIfAsked(std::move(prefs));
    // The key exists but holds a string, so the int and float reads fall back just as for a
    // missing key.
    EXPECT_EQ(prefs->getInt("name"), 0);
    EXPECT_EQ(prefs->getFloat("name"), 0.0f);
    EXPECT_EQ(prefs->getString("missing"), "");
    EXPECT_EQ(prefs->getString("name"), "Ada");
}

TEST_P(PrefsBackends, KeepsManyKeysApart) {
    auto prefs = open();
    for (int i = 0; i < 50; ++i)
        prefs->setInt("level." + std::to_string(i), i * i);
    prefs->deleteKey("level.7");
    // The other tests reopen without calling save, so closing a store has to keep its values as
    // well.
    prefs->save();
    prefs = reopenIfAsked(std::move(prefs));
    for (int i = 0; i < 50; ++i) {
        std::string key = "level." + std::to_string(i);
        // Squares are never negative, so -1 can only be the default: level.7 gives -1 and not 49,
        // and its neighbours still give 36 and 64.
        EXPECT_EQ(prefs->getInt(key, -1), i == 7 ? -1 : i * i) << key;
    }
}

// Runs every TEST_P above once for each backend, so a new rule needs one test and a new backend
// one more value here, in the enum and in backendName.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsBackends,
                         testing::Values(Backend::Memory, Backend::Stored, Backend::StoredReopened),
                         backendName);

}  // namespace
}  // namespace tr
