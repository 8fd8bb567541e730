#pragma once
// Holds the framework's configuration (the shipped copy, or one downloaded at an earlier start) and
// its stored flags: rated, one-time resets, promoted games done, open-app counter. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/singleton/SSingleton.h"
#include "sdk/core/model/SDataModel.h"
#include "sdk/core/model/SuggestItemModel.h"

namespace tr {
class Prefs;
}

namespace InHouseSDK {

class SDataManager : public SSingleton<SDataManager> {
  public:
    // Downloaded documents larger than this are not read: no configuration comes near it.
    static constexpr std::uintmax_t kMaxDocumentBytes = 4 * 1024 * 1024;

    // The loaded configuration, or none before the start sequence (or when no copy could be
    // read). Services keep pointers into it; it is not replaced once the start sequence is over.
    SDataModel* Data() const { return data_.get(); }

    // Chooses and loads the document, puts the global suggest entry in front and cleans the lists.
    // A downloaded copy that cannot be used leaves the shipped copy in force.
    void LoadConfig();
    // Each loads one copy into Data and answers whether it did; on failure Data is left as it was.
    bool LoadLocalConfig();
    bool LoadRemoteConfig();

    // Where the downloads of the configuration and of the global suggest list are stored
    // (DATA/data/config/...); empty, with a logged error, when the data folder cannot hold them.
    std::string GetRemoteConfigPath() const;
    std::string GetGobalSuggestPath() const;

    void LoadGobalSuggestApp();
    // Drops notifications without a title or text and promoted games without an id, store id or name.
    void CleanData();

    bool IsDoneRatedApp() const;
    void DoneRatedApp();
    bool IsDoneSuggestApp(const std::string& name) const;
    void DoneSuggestApp(const std::string& name);
    bool IsDoneClearRate() const;
    // Also clears the rated flag.
    void DoneClearRate();
    bool IsDoneClearData() const;
    // Erases every stored preference, the game's too, then marks the wipe as done.
    void DoneClearData();

    int GetOpenAppCount() const;
    void SetOpenAppCount(int v);
    void IncreaseOpenAppCount();

    // Diagnostic: one line per entry in the platform log.
    static void ShowList(const std::vector<SuggestItemModel>& list);

  protected:
    // The start sequence: load, one-time rate reset, one-time wipe, count the start.
    void OnInited() override;

  private:
    tr::Prefs& prefs() const;
    bool isDone(const std::string& key) const;
    void markDone(const std::string& key);
    std::string dataFile(const char* name) const;
    // The file's text; nothing (logged) when it is not a readable file of a sane size.
    std::optional<std::string> readDocument(const std::filesystem::path& path, const char* what) const;

    std::unique_ptr<SDataModel> data_;
    bool fromRemote_ = false;  // Data holds the downloaded copy
};

}  // namespace InHouseSDK
