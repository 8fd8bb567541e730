// The configuration manager over whole app starts: which copy is loaded, the one-time resets and
// the open-app counter across starts, the flags, and the lists as they are after loading. A start
// is a fresh engine over the same data folder and preference file.

#include "sdk/core/SDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/StoredPrefs.h"
#include "sdk/core/LogCapture.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataSettings.h"

namespace InHouseSDK {
namespace {

namespace fs = std::filesystem;

// Plays whole app starts on a temporary device folder. Each start builds a new engine over the
// same stored preferences and files, then makes and initialises the configuration manager, so
// whatever carries over has gone through storage. Tests place a downloaded document, a global
// suggestion file or a replacement for the shipped copy beforehand, and tell from the ID which
// document won. Log lines show why one was passed over. The last test checks the contents of the
// shipped document itself.
const std::string kRemoteName = "data/config/config_app_remote-android.json";
const std::string kGlobalName = "data/config/config_suggest_remote-android.json";
const std::string kShippedResource = "InHouseSDK/Files/config_app_local-android";
const std::string kLoadLocalLine = " ==== LoadLocalConfig ==== " + kShippedResource;

// Binary mode returns the bytes exactly as stored, which the checks that a file was kept depend
// on. A file that cannot be opened reads as empty text.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The shipped document as the assets folder has it.
const SDataModel& shipped() {
    // Parsed once, on first use. If that fails, the test is marked as failed and an empty model
    // stands in, so callers still get a valid reference.
    static std::unique_ptr<SDataModel> model = [] {
        std::string error;
        auto m = SDataModel::FromText(tr::Assets().readText(kShippedResource, ".json").value_or(""),
                                      "shipped", error);
        EXPECT_TRUE(m) << error;
        return m ? std::move(m) : std::make_unique<SDataModel>();
    }();
    return *model;
}

// Taken from the settings resource, so the tests follow the configured host instead of repeating
// it.
std::string legacyHost() {
    return SDataSettings::Load(tr::Assets()).LegacyConfigHost;
}

// A downloaded copy unlike the shipped one.
std::string remoteDocument(const std::string& configUrl = "https://cdn2.taprace.example/config.json",
                           const std::string& app = R"("GameID": "tap_race", "ApplyLang": 1)") {
    // The ID 77 marks this document in the checks. The app argument is pasted in as raw JSON
    // members, so a caller that passes its own replaces GameID and ApplyLang altogether.
    return R"({"ID": 77, "IsDownload": 1, "ConfigURL": ")" + configUrl + R"(", "App": {)" + app +
           R"(}, "Suggest": {"IsOn": 1, "Packages": [{"GameID": "own", "GameName": "Own", "AppID": "com.own"}]}})";
}

// Makes one entry per language value, numbered from 1, so {0, 0, 3} gives global1, global2 and
// global3 and the number tells which one was picked.
std::string globalDocument(const std::vector<int>& applyLangs) {
    std::string packages;
    for (size_t i = 0; i < applyLangs.size(); ++i)
        packages += std::string(i ? "," : "") + R"({"GameID": "global)" + std::to_string(i + 1) +
                    R"(", "GameName": "Global", "AppID": "com.global", "ApplyLang": )" +
                    std::to_string(applyLangs[i]) + "}";
    return R"({"IsOn": 1, "Packages": [)" + packages + "]}";
}

// Joins the GameIDs with commas, so one comparison checks both the content and the order of a
// list.
std::string ids(const std::vector<SuggestItemModel>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ",") + item.GameID;
    return out;
}

class SDataManagerTest : public ::testing::Test {
  protected:
    // The preference store is opened in this folder before the app writes anything there, so the
    // folder has to exist first.
    SDataManagerTest() { fs::create_directories(data()); }

    fs::path data() const { return device_ / "data"; }
    fs::path remoteFile() const { return data() / kRemoteName; }
    fs::path globalFile() const { return data() / kGlobalName; }

    // Ships `text` instead of the real shipped copy (none: ships no copy at all).
    void ship(const std::optional<std::string>& text) {
        fs::path root = device_ / "assets";
        fs::create_directories(root / "InHouseSDK/Settings");
        // A replaced assets folder hides the real one entirely, so the settings resource, which
        // holds the legacy host, has to be copied along. The new root takes effect at the next
        // start.
        fs::copy_file(tr::Assets().resolve(SDataSettings::kResource, ".json").value(),
                      root / "InHouseSDK/Settings/configuration.json", fs::copy_options::overwrite_existing);
        if (text) writeAll(root / (kShippedResource + ".json"), *text);
        assets_ = root;
    }

    // What the store holds between starts, with no app running.
    void between(const std::function<void(tr::Prefs&)>& change) {
        // The app's engine goes first, so no running store has the preferences open while they are
        // changed. The store opened here is released with the statement, before the next start
        // opens its own.
        engine_.reset();
        change(*tr::testing_prefs::openStoredPrefs(data()));
    }

    // One start of the app on this device: the manager made and initialised as the framework does.
    SDataManager& start() {
        // The order matters: the old engine ends before its preferences are opened again, and
        // paths, preferences and assets are in place before Init, which reads through them.
        engine_.reset();
        engine_.emplace();
        engine_->setPaths(std::make_unique<tr::Paths>(data(), device_ / "cache"));
        engine_->setPrefs(tr::testing_prefs::openStoredPrefs(data()));
        if (assets_) engine_->assets() = tr::Assets(*assets_);
        SDataManager* manager = SDataManager::Instance();
        EXPECT_NE(manager, nullptr);
        manager->Init(false);
        return *manager;
    }

    tr::Prefs& prefs() { return engine_->prefs(); }

    tr::TempDir device_{"tr-sdk-data"};
    std::optional<fs::path> assets_;
    std::optional<tr::Engine> engine_;
};

TEST_F(SDataManagerTest, TheDocumentInForceAfterAStart) {
    std::string good = remoteDocument();
    // A valid document with spaces added, so its size is the only thing wrong with it. It exceeds
    // the limit by its own length.
    std::string padded = good + std::string(SDataManager::kMaxDocumentBytes, ' ');
    // The ID shows which copy won. A document whose ConfigURL names the legacy host loses to the
    // shipped copy without counting as damaged, so that row expects no error line. In upper case
    // the host does not match, and the download stays in force.
    const struct {
        const char* name;
        std::optional<std::string> remote;  // none: no downloaded copy; "/": a folder in its place
        int id;                             // of the document in force
        bool shippedRead;
        bool damaged;
    } cases[] = {
        {"shipped only", std::nullopt, shipped().ID, true, false},
        {"downloaded copy", good, 77, false, false},
        {"legacy host", remoteDocument("https://" + legacyHost() + "/android/config.json"), shipped().ID,
         true, false},
        {"legacy host test is case-sensitive", remoteDocument("https://LEGACY.TAPRACE.EXAMPLE/config.json"),
         77, false, false},
        {"empty", "", shipped().ID, true, true},
        {"blank", " \n\t ", shipped().ID, true, true},
        {"truncated", good.substr(0, good.size() / 2), shipped().ID, true, true},
        {"not JSON", "<html><body>502 Bad Gateway</body></html>", shipped().ID, true, true},
        {"a list", "[1, 2, 3]", shipped().ID, true, true},
        {"a text", "\"config\"", shipped().ID, true, true},
        {"JSON null", "null", shipped().ID, true, true},
        {"an error object", R"({"error": "not found", "status": 404})", shipped().ID, true, true},
        {"sections of the wrong type", R"({"ID": 78, "App": 1, "AdsModel": "on"})", shipped().ID, true, true},
        {"too large", padded, shipped().ID, true, true},
        {"a folder", "/", shipped().ID, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one device folder, so the stored preferences are dropped to let each row
        // count its start as the first.
        tr::testing_prefs::forgetStoredPrefs(data());
        if (c.remote && *c.remote == "/")
            fs::create_directories(remoteFile());
        else if (c.remote)
            writeAll(remoteFile(), *c.remote);

        // Capturing must begin before the start, since the lines of interest are written during
        // Init.
        LogCapture log;
        SDataManager& manager = start();
        ASSERT_NE(manager.Data(), nullptr);
        EXPECT_EQ(manager.Data()->ID, c.id);
        EXPECT_EQ(log.count(tr::LogLevel::Info, kLoadLocalLine) > 0, c.shippedRead);
        EXPECT_EQ(log.errors("kept for inspection; the shipped copy stays in force"), c.damaged ? 1 : 0);
        EXPECT_EQ(manager.GetOpenAppCount(), 1);
        if (c.remote && *c.remote != "/") {
            EXPECT_EQ(readAll(remoteFile()), *c.remote) << "the file is kept";
        }
    }
}

TEST_F(SDataManagerTest, WithoutAUsableShippedCopy) {
    // With no usable copy the manager has no configuration at all and Data() is null. A download
    // is then kept even if it names the legacy host, because there is nothing to fall back on.
    const struct {
        const char* name;
        std::optional<std::string> shippedText;
        std::optional<std::string> remote;
        std::optional<int> id;  // none: no configuration
    } cases[] = {
        {"no copy at all", std::nullopt, std::nullopt, std::nullopt},
        {"broken shipped copy, none downloaded", "{\"App\": ", std::nullopt, std::nullopt},
        {"both broken", "{\"App\": ", "[]", std::nullopt},
        {"broken shipped copy, good download", "{\"App\": ", remoteDocument(), 77},
        {"legacy host without a shipped copy keeps the download", std::nullopt,
         remoteDocument("https://" + legacyHost() + "/c.json"), 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tr::testing_prefs::forgetStoredPrefs(data());
        ship(c.shippedText);
        if (c.remote) writeAll(remoteFile(), *c.remote);
        // A global file is there in every row, so a start without a configuration also meets
        // suggestions that it has no list for.
        writeAll(globalFile(), globalDocument({1}));

        SDataManager& manager = start();
        ASSERT_EQ(manager.Data() != nullptr, c.id.has_value());
        if (c.id) {
            EXPECT_EQ(manager.Data()->ID, *c.id);
        }
        EXPECT_EQ(manager.GetOpenAppCount(), 1) << "a start is counted with or without a configuration";
    }
}

// The framework's flags, the counter and one game key, as stored.
struct Stored {
    // The tables below fill these fields by position, so their order must not change. The
    // defaulted comparison covers all five at once, and the stream operator lets a failed check
    // print them by name.
    int rated, rateResetDone, wipeDone, gameKey, count;
    bool operator==(const Stored&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Stored& s) {
        return out << "rated " << s.rated << ", rate reset " << s.rateResetDone << ", wipe " << s.wipeDone
                   << ", game key " << s.gameKey << ", count " << s.count;
    }
};

// A missing key and a stored 0 both read as 0 here, so a wiped key shows as 0.
Stored stored(tr::Prefs& p) {
    return Stored{p.getInt(SConstant::PLAY_PREF_RATE_APP), p.getInt(SConstant::PLAY_PREF_CLEAR_RATE),
                  p.getInt(SConstant::PLAY_PREF_CLEAR_DATA), p.getInt(SConstant::PLAY_PREF_FIRST_PLAY),
                  p.getInt(SConstant::PLAY_PREF_OPEN_APP_COUNT)};
}

TEST_F(SDataManagerTest, OneTimeResetsAcrossTwoStarts) {
    // The count starts at 5. Without a reset it becomes 6 and then 7; after a wipe it is 1 and
    // then 2, so the start is counted after the wipe. A rate reset clears the rating at the first
    // start and leaves its marker, which is why the rating given between the starts survives the
    // second.
    const struct {
        const char* name;
        int isClearRate, isClearData;
        Stored afterFirst, afterSecond;  // the player rates and plays between the starts
    } cases[] = {
        {"no resets", 0, 0, {1, 0, 0, 1, 6}, {1, 0, 0, 1, 7}},
        {"rate reset", 1, 0, {0, 1, 0, 1, 6}, {1, 1, 0, 1, 7}},
        {"rate reset only for 1", 2, 0, {1, 0, 0, 1, 6}, {1, 0, 0, 1, 7}},
        {"wipe", 0, 1, {0, 0, 1, 0, 1}, {1, 0, 1, 1, 2}},
        {"wipe only for 1", 0, -1, {1, 0, 0, 1, 6}, {1, 0, 0, 1, 7}},
        // The wipe erases the rate reset's marker, so the rate reset runs again at the next start.
        {"both", 1, 1, {0, 0, 1, 0, 1}, {0, 1, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tr::testing_prefs::forgetStoredPrefs(data());
        writeAll(remoteFile(), remoteDocument("https://cdn2.taprace.example/c.json",
                                              R"("IsClearRate": )" + std::to_string(c.isClearRate) +
                                                  R"(, "IsClearData": )" + std::to_string(c.isClearData)));
        // Plants a player who has rated, has played and has opened the app five times, so that
        // each reset has something to remove.
        between([](tr::Prefs& p) {
            p.setInt(SConstant::PLAY_PREF_RATE_APP, 1);
            p.setInt(SConstant::PLAY_PREF_FIRST_PLAY, 1);
            p.setInt(SConstant::PLAY_PREF_OPEN_APP_COUNT, 5);
        });

        SDataManager& first = start();
        EXPECT_EQ(stored(prefs()), c.afterFirst);
        // The player rates and plays again. If a reset ran a second time, these values would be
        // gone after the next start.
        first.DoneRatedApp();
        prefs().setInt(SConstant::PLAY_PREF_FIRST_PLAY, 1);

        start();
        EXPECT_EQ(stored(prefs()), c.afterSecond);
    }
}

TEST_F(SDataManagerTest, FlagsAnswerTrueOnlyForAStoredOne) {
    // Init is not called here, so the store changes only through the calls under test.
    tr::Prefs& store = engine_.emplace().prefs();
    SDataManager& m = *SDataManager::Instance();
    const struct {
        const char* key;
        std::function<bool()> is;
        std::function<void()> done;
    } flags[] = {
        {SConstant::PLAY_PREF_RATE_APP, [&] { return m.IsDoneRatedApp(); }, [&] { m.DoneRatedApp(); }},
        {SConstant::PLAY_PREF_CLEAR_RATE, [&] { return m.IsDoneClearRate(); }, [&] { m.DoneClearRate(); }},
        {SConstant::PLAY_PREF_CLEAR_DATA, [&] { return m.IsDoneClearData(); }, [&] { m.DoneClearData(); }},
        {"PLAY_PREF_SUGGEST_color_dash", [&] { return m.IsDoneSuggestApp("color_dash"); },
         [&] { m.DoneSuggestApp("color_dash"); }},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.key);
        store.deleteAll();
        EXPECT_FALSE(f.is());
        // Any other number is not a mark, and neither is the text "1": the value has to be the
        // integer 1.
        store.setInt(f.key, 2);
        EXPECT_FALSE(f.is());
        store.setString(f.key, "1");
        EXPECT_FALSE(f.is());
        // Marking must also replace the text left under the key by an integer.
        f.done();
        EXPECT_TRUE(f.is());
        EXPECT_EQ(store.getInt(f.key), 1);
    }
    // This key belongs to the last row, so its mark was set after the loop's final deleteAll and
    // is still there to be read.
    EXPECT_FALSE(m.IsDoneSuggestApp("never_marked"));
    EXPECT_TRUE(m.IsDoneSuggestApp("color_dash"));  // not erased by marking the others
}

TEST_F(SDataManagerTest, RateResetClearsTheRatedFlagAndWipeKeepsOnlyItsMarker) {
    engine_.emplace();
    SDataManager& m = *SDataManager::Instance();
    m.DoneRatedApp();
    // The rate reset overwrites the rating with a value that reads as not rated and keeps the key,
    // whereas the wipe removes keys altogether.
    m.DoneClearRate();
    EXPECT_FALSE(m.IsDoneRatedApp());
    EXPECT_TRUE(prefs().hasKey(SConstant::PLAY_PREF_RATE_APP));

    prefs().setString("PLAY_PREF_NAME", "Ana");
    prefs().setFloat(SConstant::PLAY_PREF_MUSIC, 0.5f);
    // The marker is itself a stored key, so it has to be written after everything is erased; the
    // other way round, every start would wipe again.
    m.DoneClearData();
    EXPECT_TRUE(m.IsDoneClearData());
    for (const char* key : {SConstant::PLAY_PREF_CLEAR_RATE, SConstant::PLAY_PREF_RATE_APP, "PLAY_PREF_NAME",
                            SConstant::PLAY_PREF_MUSIC})
        EXPECT_FALSE(prefs().hasKey(key)) << key;
}

TEST_F(SDataManagerTest, OpenAppCounter) {
    engine_.emplace();
    SDataManager& m = *SDataManager::Instance();
    // A missing count reads as 0 and becomes 1. A negative one cannot be a real count, so it
    // starts over at 1 with a warning. INT_MAX stays where it is, because one more would overflow.
    const struct {
        std::optional<int> stored;
        int afterIncrease;
        int warnings;
    } cases[] = {{std::nullopt, 1, 0}, {5, 6, 0}, {-3, 1, 1}, {INT_MAX, INT_MAX, 0}};
    for (const auto& c : cases) {
        prefs().deleteAll();
        if (c.stored) m.SetOpenAppCount(*c.stored);
        EXPECT_EQ(m.GetOpenAppCount(), c.stored.value_or(0));
        // Capturing begins after the set-up calls, so the warnings counted are those of the
        // increase alone.
        LogCapture log;
        m.IncreaseOpenAppCount();
        EXPECT_EQ(m.GetOpenAppCount(), c.afterIncrease) << c.stored.value_or(0);
        EXPECT_EQ(log.warnings("open-app count"), c.warnings);
    }
}

TEST_F(SDataManagerTest, TheGlobalSuggestEntryGoesInFront) {
    // At most one global entry is added, ahead of the document's own. An app with language 1 skips
    // entries with 0, so {0, 0, 3} yields global3 and {0, 0} yields none. An app with 0 or 2 takes
    // the first entry whatever its language, even if a later one has 1.
    const struct {
        const char* name;
        int appLang;
        std::vector<int> entryLangs;
        const char* packages;
    } cases[] = {
        {"English app takes the first entry for English", 1, {0, 0, 3}, "global3,own"},
        {"other languages take the first entry", 0, {0, 0, 3}, "global1,own"},
        {"only 1 means English", 2, {0, 1}, "global1,own"},
        {"no entry for English", 1, {0, 0}, "own"},
        {"an empty list", 1, {}, "own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tr::testing_prefs::forgetStoredPrefs(data());
        writeAll(remoteFile(),
                 remoteDocument("https://cdn2.taprace.example/c.json",
                                R"("GameID": "tap_race", "ApplyLang": )" + std::to_string(c.appLang)));
        writeAll(globalFile(), globalDocument(c.entryLangs));
        EXPECT_EQ(ids(start().Data()->Suggest.Packages), c.packages);
    }
}

TEST_F(SDataManagerTest, AGlobalSuggestFileThatCannotBeUsedChangesNothing) {
    // Some of these are not JSON; others parse but hold no Packages list, and they count as
    // unusable just the same. Each must give exactly one error and leave the document's own list
    // alone.
    const char* texts[] = {"",    "   ", "{\"Packages\": [", "[]", R"({"IsOn": 1})", R"({"Packages": 5})",
                           "null"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        tr::testing_prefs::forgetStoredPrefs(data());
        writeAll(remoteFile(), remoteDocument());
        writeAll(globalFile(), text);
        LogCapture log;
        SDataManager& manager = start();
        EXPECT_EQ(ids(manager.Data()->Suggest.Packages), "own");
        EXPECT_EQ(log.errors("global suggest file"), 1);
        EXPECT_EQ(readAll(globalFile()), text) << "the file is kept";
    }
    tr::testing_prefs::forgetStoredPrefs(data());
    writeAll(remoteFile(), remoteDocument());
    LogCapture log;
    EXPECT_EQ(ids(start().Data()->Suggest.Packages), "own");
    EXPECT_EQ(log.errors(), 0) << "no global file is the normal case";
}

TEST_F(SDataManagerTest, UnusableEntriesAreDroppedAndTheRestKeepTheirOrder) {
    // A notification needs Title and Content, a suggestion GameID, GameName and AppID. A missing
    // member and one of mere spaces or tabs both count as empty. That leaves the first and last of
    // each list. The key Packpages is spelled as the model reads it.
    writeAll(remoteFile(), R"({"ID": 9, "ConfigURL": "https://cdn2.taprace.example/c.json",
        "App": {"GameID": "tap_race", "ApplyLang": 1},
        "PushNoti": {"IsOn": 1, "Packpages": [
            {"Title": "One", "Content": "first"},
            {"Title": "Two", "Content": " \t "},
            {"Title": "  ", "Content": "third"},
            {"Content": "no title"},
            {"Title": "Five", "Content": "fifth"}]},
        "Suggest": {"IsOn": 1, "Packages": [
            {"GameID": "a", "GameName": "A", "AppID": "com.a"},
            {"GameID": "b", "GameName": "B", "AppID": " "},
            {"GameID": "\t", "GameName": "C", "AppID": "com.c"},
            {"GameID": "d", "AppID": "com.d"},
            {"GameID": "e", "GameName": "E", "AppID": "com.e"}]}})");
    // The language matches, so this entry would go in front of the list; its empty name must still
    // get it dropped, so the global entry is held to the same rule as the others.
    writeAll(globalFile(),
             R"({"Packages": [{"GameID": "g", "GameName": "", "AppID": "com.g", "ApplyLang": 1}]})");
    SDataModel& d = *start().Data();
    std::string titles;
    for (const auto& n : d.PushNoti.Packpages)
        titles += n.Title + ";";
    EXPECT_EQ(titles, "One;Five;");
    EXPECT_EQ(ids(d.Suggest.Packages), "a,e") << "the global entry without a name goes too";
}

TEST_F(SDataManagerTest, DownloadedDocumentsLiveInTheDataFolder) {
    engine_.emplace();
    engine_->setPaths(std::make_unique<tr::Paths>(data(), device_ / "cache"));
    SDataManager& m = *SDataManager::Instance();
    EXPECT_EQ(m.GetRemoteConfigPath(), (data() / kRemoteName).string());
    EXPECT_EQ(m.GetGobalSuggestPath(), (data() / kGlobalName).string());

    // A link that leads out of the data folder is refused rather than followed.
    fs::create_directories(device_ / "elsewhere");
    // Both document names begin with data/, so this link sends them to a folder beside the data
    // folder. Creating it fails if the name is already taken, so nothing may have been saved there
    // earlier in the test.
    fs::create_directory_symlink(device_ / "elsewhere", data() / "data");
    LogCapture log;
    // An empty path is the refusal, and the single call made while capturing must log exactly one
    // error.
    EXPECT_EQ(m.GetRemoteConfigPath(), "");
    EXPECT_EQ(log.errors("cannot be kept inside the data folder"), 1);
}

TEST_F(SDataManagerTest, ShowListWritesOneLinePerEntry) {
    std::vector<SuggestItemModel> list(2);
    list[0].GameID = "color_dash";
    list[0].ResUrl = "https://cdn.taprace.example/a.png";
    list[1].GameID = "noi_tu";
    list[1].LocalPath = "InHouseSDK/Suggest/noi_tu";
    LogCapture log;
    // After a heading line, each entry gives its index, GameID, LocalPath and ResUrl. An empty
    // field keeps its separators, which is why the first entry has two colons with only spaces
    // between them.
    SDataManager::ShowList(list);
    EXPECT_EQ(log.texts(tr::LogLevel::Info),
              (std::vector<std::string>{
                  " ============================== ", "0 - color_dash :  : https://cdn.taprace.example/a.png",
                  "1 - noi_tu : InHouseSDK/Suggest/noi_tu : "}));
}

TEST(ShippedConfiguration, IsCompleteForThisGame) {
    LogCapture log;
    const SDataModel& d = shipped();
    EXPECT_EQ(log.warnings(), 0);

    EXPECT_EQ(d.IsDownload, 1);
    EXPECT_FALSE(d.ConfigURL.empty());
    // A downloaded document that names the legacy host is passed over in favour of the shipped
    // one, so the shipped one must not point there itself.
    EXPECT_EQ(d.ConfigURL.find(legacyHost()), std::string::npos);
    EXPECT_NE(d.ForceUpdate.IsOn, 1);
    EXPECT_FALSE(d.ForceUpdate.AppUrl.empty());

    const AdsModel& ads = d.AdsModel;
    EXPECT_EQ(ads.IsOn, 1);
    EXPECT_EQ(ads.NetA.IsOn, 1);
    EXPECT_EQ(ads.NetB.IsOn, 1);
    // The loop sees only pointers, so a failure tells that some id is empty but not which one.
    for (const std::string* id :
         {&ads.NetA.AppID, &ads.NetA.BannerID, &ads.NetA.InterstitialID, &ads.NetA.RewardedID,
          &ads.NetB.GameId, &ads.NetB.BannerID, &ads.NetB.IntersitialID, &ads.NetB.RewardedID})
        EXPECT_FALSE(id->empty());
    const std::set<std::string> networks{SConstant::ADS_NETWORK_A, SConstant::ADS_NETWORK_B};
    for (const auto* order : {&ads.BannerOrder, &ads.InterstitialOrder, &ads.RewardVideoOrder}) {
        // Comparing as sets leaves the order free but requires both networks in each list, and a
        // misspelled or unknown name fails.
        EXPECT_EQ(std::set<std::string>(order->begin(), order->end()), networks);
    }
    EXPECT_GE(ads.InterstitialFrequency, 0);
    EXPECT_LE(ads.InterstitialFrequency, 100);

    EXPECT_FALSE(d.Social.TitleShareEN.empty());
    EXPECT_FALSE(d.Social.ContentShareEN.empty());
    EXPECT_NE(d.Social.TitleShareVN, d.Social.TitleShareEN);
    EXPECT_NE(d.Social.ContentShareVN.find("màn hình"), std::string::npos)
        << "Vietnamese with its diacritics";
    EXPECT_FALSE(d.Social.FanpageUrl.empty());

    EXPECT_EQ(d.GameCenter.IsOn, 2)
        << "the service is there, but players sign in from the leaderboard button";
    ASSERT_EQ(d.GameCenter.LeaderboardIDs.size(), 4u) << "one board per match length";
    // A set drops duplicates, so a size of 4 means that no two match lengths share a board.
    EXPECT_EQ(
        std::set<std::string>(d.GameCenter.LeaderboardIDs.begin(), d.GameCenter.LeaderboardIDs.end()).size(),
        4u);
    EXPECT_EQ(d.GameCenter.LeaderboardID, d.GameCenter.LeaderboardIDs[0]);

    EXPECT_EQ(d.PushNoti.IsOn, 1);
    EXPECT_GE(d.PushNoti.Packpages.size(), 2u);
    for (const auto& n : d.PushNoti.Packpages)
        EXPECT_FALSE(n.Title.empty() || n.Content.empty());

    EXPECT_FALSE(d.Developer.AppID.empty());
    EXPECT_FALSE(d.Developer.DeveloperID.empty());
    EXPECT_EQ(d.App.GameID, "tap_race");
    EXPECT_EQ(d.App.IsVertical, 1);
    EXPECT_EQ(d.App.ApplyLang, 1);
    // A value of 1 here would reset the ratings, or wipe the stored data, once for each player who
    // gets this document.
    EXPECT_EQ(d.App.IsClearRate, 0);
    EXPECT_EQ(d.App.IsClearData, 0);

    EXPECT_EQ(d.Suggest.IsOn, 1);
    EXPECT_FALSE(d.Suggest.GlobalURL.empty());
    EXPECT_FALSE(d.Suggest.Packages.empty());
    for (const auto& s : d.Suggest.Packages) {
        // The game must not suggest itself to its own players.
        EXPECT_NE(s.GameID, d.App.GameID);
        // ResUrl is checked too, although the loader keeps entries without one, as the tests above
        // show.
        EXPECT_FALSE(s.GameName.empty() || s.AppID.empty() || s.ResUrl.empty()) << s.GameID;
    }
}

}  // namespace
}  // namespace InHouseSDK
