/*
 * Picks one configuration document at start, adjusts its lists, and keeps one-time flags and the
 * open-app counter in the preferences. OnInited drives the order: load first, since the resets are
 * switched on by the loaded document, then the resets, the count and one save. LoadConfig prefers
 * the downloaded copy and falls back to the shipped one when that copy is absent, unusable or
 * names the retired host. Both loaders parse into a local model and replace data_ only on success,
 * so a failed load keeps what was there.
 */
#include "sdk/core/SDataManager.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/prefs/Prefs.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataSettings.h"
#include "sdk/core/model/SuggestGlobalModel.h"

namespace InHouseSDK {
namespace fs = std::filesystem;

namespace {

constexpr const char* kJson = ".json";

std::string localResource() {
    return std::string(SConstant::PATH_LOCAL_CONFIG) + SConstant::NAME_LOCAL_FILE_CONFIG +
           SConstant::PLATFORM_SUFFIX;
}

}  // namespace

void SDataManager::OnInited() {
    LoadConfig();
    // A reset needs both the document's switch at 1 and no stored marker, so leaving the switch on
    // does not repeat it at later starts.
    if (data_ && data_->App.IsClearRate == 1 && !IsDoneClearRate()) DoneClearRate();
    // After the rate reset: a wipe also erases its marker, so both on apply the rate reset again next start.
    if (data_ && data_->App.IsClearData == 1 && !IsDoneClearData()) DoneClearData();
    // Counting comes after the wipe, which erases the counter too: a start that wipes is stored as
    // 1, where counting first would lose it.
    IncreaseOpenAppCount();
    // The steps above make no save call of their own; this one covers their changes.
    prefs().save();
}

void SDataManager::LoadConfig() {
    std::string remote = GetRemoteConfigPath();
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; the copy then counts as
    // absent.
    if (!remote.empty() && fs::exists(remote, ec)) {
        if (!LoadRemoteConfig()) {
            tr::Log::error("configuration: the downloaded copy " + remote +
                           " is kept for inspection; the shipped copy stays in force");
            LoadLocalConfig();
        }
    } else {
        LoadLocalConfig();
    }

    std::string legacyHost = SDataSettings::Load(engine().assets()).LegacyConfigHost;
    // Tested only on a downloaded copy, since the shipped one is the fallback itself. The empty
    // check is needed because find returns 0 for an empty text, which would match any URL.
    if (data_ && fromRemote_ && !legacyHost.empty() &&
        data_->ConfigURL.find(legacyHost) != std::string::npos) {
        tr::Log::info("configuration: the downloaded copy names the retired host " + legacyHost +
                      "; the shipped copy is used");
        LoadLocalConfig();
    }
    if (!data_) tr::Log::error("configuration: no copy could be loaded; the framework runs without one");

    // The global entry goes in before the cleaning, so it has to pass the same blank checks as the
    // document's own entries.
    LoadGobalSuggestApp();
    CleanData();
}

bool SDataManager::LoadLocalConfig() {
    std::string resource = localResource();
    tr::Log::info(" ==== LoadLocalConfig ==== " + resource);
    std::optional<std::string> text = engine().assets().readText(resource, kJson);
    if (!text) {
        tr::Log::error("configuration: the shipped copy " + resource + kJson + " is missing");
        return false;
    }
    std::string error;
    // The source name is handed over with the text, and a null model comes back with the reason in
    // error.
    std::unique_ptr<SDataModel> model = SDataModel::FromText(*text, resource + kJson, error);
    if (!model) {
        tr::Log::error("configuration: the shipped copy " + resource + kJson + " cannot be used: " + error);
        return false;
    }
    // Services may hold pointers into the old model, and this assignment frees it, so loading
    // belongs in the start sequence.
    data_ = std::move(model);
    fromRemote_ = false;
    return true;
}

bool SDataManager::LoadRemoteConfig() {
    std::string path = GetRemoteConfigPath();
    if (path.empty()) return false;
    std::optional<std::string> text = readDocument(path, "the downloaded copy");
    if (!text) return false;
    std::string error;
    std::unique_ptr<SDataModel> model =
        SDataModel::FromText(*text, fs::path(path).filename().string(), error);
    if (!model) {
        tr::Log::error("configuration: the downloaded copy " + path + " cannot be used: " + error);
        return false;
    }
    data_ = std::move(model);
    fromRemote_ = true;
    tr::Log::info("configuration: loaded the downloaded copy " + path);
    return true;
}

std::string SDataManager::GetRemoteConfigPath() const {
    return dataFile(SConstant::NAME_REMOTE_FILE_CONFIG);
}

std::string SDataManager::GetGobalSuggestPath() const {
    return dataFile(SConstant::NAME_REMOTE_FILE_SUGGEST);
}

// Adds at most one entry from the downloaded list to the front of the configuration's own. A
// missing file is silent, while an unreadable or unparsable one is logged; either way the list
// stays as it was. Calling this again without a reload would insert the entry a second time.
void SDataManager::LoadGobalSuggestApp() {
    if (!data_) return;
    std::string path = GetGobalSuggestPath();
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return;
    std::optional<std::string> text = readDocument(path, "the global suggest file");
    if (!text) return;
    std::string error;
    std::optional<SuggestGlobalModel> global =
        SuggestGlobalModel::FromText(*text, fs::path(path).filename().string(), error);
    if (!global) {
        tr::Log::error("configuration: the global suggest file " + path + " cannot be used (" + error +
                       "); it is kept for inspection and nothing is added");
        return;
    }
    const std::vector<SuggestItemModel>& entries = global->Packages;
    auto chosen = entries.begin();
    // With App.ApplyLang at 1 and entries whose ApplyLang is 0, 0, 1, the third is chosen; with
    // any other App.ApplyLang the first is taken whatever its value. An empty list leaves chosen
    // at the end, which the next check catches.
    if (data_->App.ApplyLang == 1)
        chosen = std::find_if(entries.begin(), entries.end(),
                              [](const SuggestItemModel& item) { return item.ApplyLang != 0; });
    if (chosen == entries.end()) {
        tr::Log::info("configuration: the global suggest file has no entry for this app's language");
        return;
    }
    data_->Suggest.Packages.insert(data_->Suggest.Packages.begin(), *chosen);
}

void SDataManager::CleanData() {
    if (!data_) return;
    auto isBlank = [](const std::string& text) { return SJsonReader::IsBlank(text); };
    std::erase_if(data_->PushNoti.Packpages, [&](const PushNotiItemModel& item) {
        return isBlank(item.Content) || isBlank(item.Title);
    });
    // One blank member is enough to drop an entry, and the rest keep their order.
    std::erase_if(data_->Suggest.Packages, [&](const SuggestItemModel& item) {
        return isBlank(item.GameID) || isBlank(item.AppID) || isBlank(item.GameName);
    });
}

bool SDataManager::IsDoneRatedApp() const {
    return isDone(SConstant::PLAY_PREF_RATE_APP);
}

void SDataManager::DoneRatedApp() {
    markDone(SConstant::PLAY_PREF_RATE_APP);
}

bool SDataManager::IsDoneSuggestApp(const std::string& name) const {
    return isDone(SConstant::PLAY_PREF_SUGGEST + name);
}

void SDataManager::DoneSuggestApp(const std::string& name) {
    markDone(SConstant::PLAY_PREF_SUGGEST + name);
}

bool SDataManager::IsDoneClearRate() const {
    return isDone(SConstant::PLAY_PREF_CLEAR_RATE);
}

void SDataManager::DoneClearRate() {
    markDone(SConstant::PLAY_PREF_CLEAR_RATE);
    // Storing 0 is enough to clear the flag, because isDone accepts 1 alone.
    prefs().setInt(SConstant::PLAY_PREF_RATE_APP, 0);
    tr::Log::info("configuration: the rated flag was reset once");
}

bool SDataManager::IsDoneClearData() const {
    return isDone(SConstant::PLAY_PREF_CLEAR_DATA);
}

void SDataManager::DoneClearData() {
    // Must come before the marker is set; the other way round the wipe would erase its own marker
    // and run again at the next start.
    prefs().deleteAll();
    markDone(SConstant::PLAY_PREF_CLEAR_DATA);
    tr::Log::info("configuration: every stored preference was erased once");
}

int SDataManager::GetOpenAppCount() const {
    return prefs().getInt(SConstant::PLAY_PREF_OPEN_APP_COUNT, 0);
}

void SDataManager::SetOpenAppCount(int v) {
    prefs().setInt(SConstant::PLAY_PREF_OPEN_APP_COUNT, v);
}

void SDataManager::IncreaseOpenAppCount() {
    int count = GetOpenAppCount();
    if (count < 0) {
        tr::Log::warning("configuration: the stored open-app count " + std::to_string(count) +
                         " is negative; counting again from 0");
        count = 0;
    }
    // Stays at the largest int instead of overflowing, which is undefined for signed values.
    if (count < std::numeric_limits<int>::max()) ++count;
    SetOpenAppCount(count);
}

void SDataManager::ShowList(const std::vector<SuggestItemModel>& list) {
    tr::Log::info(" ============================== ");
    for (std::size_t i = 0; i < list.size(); ++i)
        tr::Log::info(std::to_string(i) + " - " + list[i].GameID + " : " + list[i].LocalPath + " : " +
                      list[i].ResUrl);
}

tr::Prefs& SDataManager::prefs() const {
    return engine().prefs();
}

// A key that was never stored reads as 0 and so as not done.
bool SDataManager::isDone(const std::string& key) const {
    return prefs().getInt(key, 0) == 1;
}

void SDataManager::markDone(const std::string& key) {
    prefs().setInt(key, 1);
}

std::string SDataManager::dataFile(const char* name) const {
    // The constants are suffixes of the data folder ("/data/..."); the join wants a relative name.
    std::string relative = std::string(name) + SConstant::PLATFORM_SUFFIX + kJson;
    if (relative.starts_with('/')) relative.erase(0, 1);
    fs::path folder = engine().paths().dataDir();
    // A name that cannot be joined inside the data folder gives an empty path, which LoadConfig
    // and the other callers treat as no file.
    std::optional<fs::path> joined = tr::safeJoin(folder, relative);
    if (!joined) {
        tr::Log::error("configuration: " + relative + " cannot be kept inside the data folder " +
                       folder.string());
        return {};
    }
    return joined->string();
}

std::optional<std::string> SDataManager::readDocument(const fs::path& path, const char* what) const {
    std::error_code ec;
    // Also turns away a folder that carries the expected name, which the exists checks in the
    // callers let through.
    if (!fs::is_regular_file(path, ec)) {
        tr::Log::error(std::string("configuration: ") + what + " " + path.string() + " is not a file");
        return std::nullopt;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    // A file of exactly 4 * 1024 * 1024 = 4194304 bytes is still read; one byte more is refused
    // before any of it is loaded. When the size query fails, size holds no real length, so the
    // limit is skipped and the read decides.
    if (!ec && size > kMaxDocumentBytes) {
        tr::Log::error(std::string("configuration: ") + what + " " + path.string() + " has " +
                       std::to_string(size) + " bytes, more than any configuration needs");
        return std::nullopt;
    }
    std::optional<std::string> text = tr::readFile(path);
    if (!text)
        tr::Log::error(std::string("configuration: ") + what + " " + path.string() + " cannot be read");
    return text;
}

}  // namespace InHouseSDK
