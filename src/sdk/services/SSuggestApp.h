#pragma once
// Cross-promotion resources: keeps the promoted games this app may offer, downloads the remote copy
// of the framework document, the global suggest list and the promoted games' media into the data
// folder, and says which game is ready to be shown. Everything a server sends is checked before it
// is kept: ids become file names only when they are plain, bodies must look like what they claim
// to be, and every file is written beside its target and renamed over it.

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/core/model/SuggestItemModel.h"

namespace InHouseSDK {

class SSuggestApp : public tr::Component {
  public:
    // Folders under the data folder.
    static constexpr const char* ConfigPath = "/data/config";
    static constexpr const char* ImagePath = "/data/image";
    static constexpr const char* VideoPath = "/data/video";
    static constexpr const char* GifPath = "/data/gif";
    // A media body larger than this is not kept.
    static constexpr std::size_t kMaxMediaBytes = 20 * 1024 * 1024;
    // Each download gives up after this long, so a stalled server only costs a retry next start.
    static constexpr double kDownloadTimeoutSeconds = 30;
    static constexpr std::size_t kMaxGameIdLength = 64;

    enum class Media { Image, Video, Gif };

    // The whole-request time-out of each download (a setting; tests shorten it).
    double downloadTimeoutSeconds = kDownloadTimeoutSeconds;

    // Creates the folders; then drops from the live list this game, games already suggested, games
    // whose id cannot be a file name (logged) and, in the English app, games for the other language.
    void Init();
    void CreateDefaultFolders();
    bool CheckAndCreateFolder(const std::filesystem::path& folderPath);

    // With IsDownload 1: the remote copy, the global list, and at most two media of games not yet
    // on disk, from the front of the list.
    void GetRemoteResources();
    // Kept only when the body is a JSON object (the global list: one with a Packages list).
    void DownloadConfigText(const std::string& path, const std::string& url);
    // Kept only when the body carries the signature of its kind and is not too large.
    void DowloadVideo(const std::string& path, const std::string& url);
    void DowloadImage(const std::string& path, const std::string& url);

    std::optional<SuggestItemModel> GetReadySuggest() const;
    static const SuggestItemModel* GetSuggestById(const std::vector<SuggestItemModel>& list,
                                                  const std::string& id);
    bool IsReadyByRes(const SuggestItemModel& item) const;

    // DATA/data/image/<id>.png and so on; empty for an id that cannot be a file name.
    std::string GetRemoteImagePath(const std::string& id) const;
    std::string GetRemoteVideoPath(const std::string& id) const;
    std::string GetRemoteGifPath(const std::string& id) const;

    // Letters, digits, "_", "." and "-", 1 to 64 of them, and not "." or "..".
    static bool IsSafeGameID(std::string_view id);
    // Whether BYTES start like a file of that kind (PNG, MP4/ISO-BMFF "ftyp", GIF).
    static bool HasSignature(Media kind, std::string_view bytes);

    // Downloads and file writes not finished yet; paths being fetched are never fetched twice.
    std::size_t PendingDownloads() const { return inFlight_.size(); }
    bool IsDownloading(const std::string& path) const { return inFlight_.count(path) > 0; }

  protected:
    void onUpdate() override;
    void onDestroy() override;

  private:
    struct Write {
        std::string path;
        std::future<bool> done;  // whether the file was written
    };

    std::filesystem::path folder(const char* suffix) const;
    std::string mediaPath(const char* folderSuffix, const std::string& id, const char* extension) const;
    bool isDone(const std::string& id) const;
    // Starts the GET unless one runs for PATH; CHECK answers why a body is refused, or "".
    void download(const std::string& path, const std::string& url,
                  std::string (*check)(const std::string& body));
    void keep(const std::string& path, std::string body);
    void finishWrites(bool wait);

    std::set<std::string> inFlight_;
    std::vector<Write> writes_;
};

}  // namespace InHouseSDK
