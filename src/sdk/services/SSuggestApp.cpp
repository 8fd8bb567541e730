/*
 * Chooses which promoted game can be shown and fetches the files it needs. Init first trims the
 * shared configuration's list, which GetRemoteResources and GetReadySuggest then walk. A download
 * is checked in memory, written on another thread and collected by onUpdate. The set inFlight_
 * holds a path from the request until its failure, refusal or finished write, so one file has at
 * most one download or write under way.
 */
#include "sdk/services/SSuggestApp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "foundation/log/SLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SLower.h"
#include "sdk/core/STrim.h"
#include "sdk/core/model/SDataModel.h"
#include "sdk/core/model/SuggestGlobalModel.h"

namespace InHouseSDK {

namespace fs = std::filesystem;

namespace {

void warn(const std::string& line) {
    SLogger::Log(Channel::InHouseSDK, Priority::Warning, "SSuggestApp: " + line);
}

// Offline is the normal case of a phone: worth a line, not a warning.
void note(const std::string& line) {
    SLogger::Log(Channel::InHouseSDK, Priority::Info, "SSuggestApp: " + line);
}

// Returns the reason for refusal, or an empty string when the text is acceptable; the other checks
// follow the same convention. Size is tested first, so an oversized body is not parsed.
std::string checkConfigText(const std::string& body) {
    if (body.size() > SDataManager::kMaxDocumentBytes) return "the document is too large";
    if (STrim(body).empty()) return "the body is empty";
    // The last argument turns parse exceptions off; bad input yields a discarded value, which is
    // tested next. Text such as "[1]" parses but fails the object test.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    // A value the configuration manager could not load would only hide a good copy.
    if (parsed.is_discarded()) return "the body is not JSON";
    if (!parsed.is_object()) return "the body is not a JSON object";
    return {};
}

// The general test runs first, so the model's own parser sees only a JSON object within the size
// limit.
std::string checkSuggestText(const std::string& body) {
    std::string why = checkConfigText(body);
    if (!why.empty()) return why;
    std::string error;
    if (!SuggestGlobalModel::FromText(body, "download", error)) return error;
    return {};
}

std::string checkMedia(SSuggestApp::Media kind, const std::string& body) {
    if (body.empty()) return "the body is empty";
    if (body.size() > SSuggestApp::kMaxMediaBytes) return "the body is larger than the media limit";
    if (!SSuggestApp::HasSignature(kind, body)) return "the body is not the kind of file it should be";
    return {};
}

// download takes a plain function pointer with one parameter, so the media kind is fixed by a
// small function per kind.
std::string checkImage(const std::string& body) {
    return checkMedia(SSuggestApp::Media::Image, body);
}
std::string checkVideo(const std::string& body) {
    return checkMedia(SSuggestApp::Media::Video, body);
}

}  // namespace

// The folders are made even when no configuration is loaded. The filtered list replaces the
// configuration's own, so the dropped games are gone for other readers of it too.
void SSuggestApp::Init() {
    CreateDefaultFolders();
    SDataManager* manager = SDataManager::Instance();
    SDataModel* config = manager ? manager->Data() : nullptr;
    if (!config) return;
    std::vector<SuggestItemModel> kept;
    for (SuggestItemModel& item : config->Suggest.Packages) {
        if (item.GameID == config->App.GameID) continue;
        // The id later becomes a file name, so it must match its trimmed form exactly; " abc" is
        // dropped, not repaired.
        if (!IsSafeGameID(STrim(item.GameID)) || STrim(item.GameID) != item.GameID) {
            warn("the promoted game '" + item.GameID + "' is dropped: its id cannot name a file");
            continue;
        }
        if (isDone(item.GameID)) continue;
        // In an English app (ApplyLang 1), items whose own ApplyLang is 0 are left out.
        if (config->App.ApplyLang == 1 && item.ApplyLang == 0) continue;
        // Moving leaves the old element hollow, which is harmless because the whole list is
        // replaced after the loop.
        kept.push_back(std::move(item));
    }
    config->Suggest.Packages = std::move(kept);
}

void SSuggestApp::CreateDefaultFolders() {
    for (const char* suffix : {ConfigPath, ImagePath, VideoPath, GifPath})
        CheckAndCreateFolder(folder(suffix));
}

bool SSuggestApp::CheckAndCreateFolder(const fs::path& folderPath) {
    std::error_code ec;
    if (fs::is_directory(folderPath, ec)) return true;
    fs::create_directories(folderPath, ec);
    if (ec) {
        warn("cannot create " + folderPath.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool SSuggestApp::isDone(const std::string& id) const {
    SDataManager* manager = SDataManager::Instance();
    return manager && manager->IsDoneSuggestApp(id);
}

// The two documents are requested on each call, while media is requested only when its file does
// not exist yet.
void SSuggestApp::GetRemoteResources() {
    SDataManager* manager = SDataManager::Instance();
    SDataModel* config = manager ? manager->Data() : nullptr;
    if (!config || config->IsDownload != 1) return;
    if (!config->ConfigURL.empty()) DownloadConfigText(manager->GetRemoteConfigPath(), config->ConfigURL);
    if (!config->Suggest.GlobalURL.empty())
        download(manager->GetGobalSuggestPath(), config->Suggest.GlobalURL, &checkSuggestText);

    int started = 0;
    std::error_code ec;
    for (const SuggestItemModel& item : config->Suggest.Packages) {
        if (item.GameID == config->App.GameID || isDone(item.GameID)) continue;
        std::string type = SLower(item.Type);
        if (type == "image") {
            std::string path = GetRemoteImagePath(item.GameID);
            if (!path.empty() && !fs::exists(path, ec)) {
                DowloadImage(path, item.ResUrl);
                ++started;
            }
        } else if (type == "video") {
            std::string path = GetRemoteVideoPath(item.GameID);
            if (!path.empty() && !fs::exists(path, ec)) {
                DowloadVideo(path, item.ResUrl);
                ++started;
            }
        }
        // Items already on disk do not count towards the limit, so a later call moves on to the
        // ones still missing.
        if (started >= SConstant::SUGGEST_LIMIT_DOWNLOAD_RES) break;
    }
}

void SSuggestApp::DownloadConfigText(const std::string& path, const std::string& url) {
    download(path, url, &checkConfigText);
}

void SSuggestApp::DowloadVideo(const std::string& path, const std::string& url) {
    download(path, url, &checkVideo);
}

void SSuggestApp::DowloadImage(const std::string& path, const std::string& url) {
    download(path, url, &checkImage);
}

// The check runs before anything is written, so a refused body leaves an existing file untouched.
// Each way out of the callback must release the path or pass it to keep; a path left in inFlight_
// would block further downloads of that file.
void SSuggestApp::download(const std::string& path, const std::string& url,
                           std::string (*check)(const std::string& body)) {
    std::string address = STrim(url);
    if (address.empty() || path.empty()) return;
    if (!inFlight_.insert(path).second) return;  // one download per file at a time
    // The answer may arrive after this component is gone. The handle then gives null and the
    // callback stops before touching any member.
    tr::Handle<SSuggestApp> self = this;
    engine().http().get(
        address, downloadTimeoutSeconds, [self, path, address, check](const tr::HttpResponse& r) {
            SSuggestApp* me = self.get();
            if (!me) return;
            if (!r.ok) {
                // Nothing is written: the next start tries again.
                note("download of " + address +
                     " failed: " + (r.status ? "status " + std::to_string(r.status) : r.error));
                me->inFlight_.erase(path);
                return;
            }
            std::string why = check(r.body);
            if (!why.empty()) {
                warn("download of " + address + " is not kept: " + why);
                me->inFlight_.erase(path);
                return;
            }
            me->keep(path, r.body);
        });
}

// The body is taken by value and moved into the task, so the writing thread owns its data and does
// not use this component. If the thread cannot be started, the exception is logged and the path
// released.
void SSuggestApp::keep(const std::string& path, std::string body) {
    // A large file is written (and flushed) away from the frame loop.
    try {
        writes_.push_back({path, std::async(std::launch::async, [path, body = std::move(body)] {
                               return tr::writeFileAtomic(path, body);
                           })});
    } catch (const std::exception& e) {
        warn("cannot write " + path + ": " + e.what());
        inFlight_.erase(path);
    }
}

// With wait false, a zero timeout only asks whether a write is done, so the frame is not held up.
// With wait true, get() blocks until the write ends.
void SSuggestApp::finishWrites(bool wait) {
    for (auto it = writes_.begin(); it != writes_.end();) {
        if (!wait && it->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        if (!it->done.get()) warn("cannot write " + it->path);
        // The path is released only after the write has ended, whether it worked or not, so a new
        // download cannot write the same file at the same time.
        inFlight_.erase(it->path);
        it = writes_.erase(it);
    }
}

void SSuggestApp::onUpdate() {
    if (!writes_.empty()) finishWrites(false);
}

void SSuggestApp::onDestroy() {
    // A write that has begun finishes, so no half-renamed state is left to the next start.
    finishWrites(true);
    inFlight_.clear();
}

// A forced game goes first, but only if it is not done and its file is ready. Otherwise the first
// ready item in list order wins: with "b" forced but not downloaded and only "c" ready, the result
// is "c". The item is returned as a copy, independent of later changes to the list.
std::optional<SuggestItemModel> SSuggestApp::GetReadySuggest() const {
    SDataManager* manager = SDataManager::Instance();
    SDataModel* config = manager ? manager->Data() : nullptr;
    if (!config) return std::nullopt;
    const SuggestModel& suggest = config->Suggest;
    if (!suggest.ForceID.empty() && !isDone(suggest.ForceID)) {
        const SuggestItemModel* forced = GetSuggestById(suggest.Packages, suggest.ForceID);
        if (forced && IsReadyByRes(*forced)) return *forced;
    }
    for (const SuggestItemModel& item : suggest.Packages)
        if (!item.GameID.empty() && !isDone(item.GameID) && IsReadyByRes(item)) return item;
    return std::nullopt;
}

const SuggestItemModel* SSuggestApp::GetSuggestById(const std::vector<SuggestItemModel>& list,
                                                    const std::string& id) {
    std::string wanted = STrim(id);
    // A blank id is turned away, as it would otherwise match an item whose own id is blank. The
    // returned pointer leads into the list and is valid only while the list is unchanged.
    if (wanted.empty()) return nullptr;
    for (const SuggestItemModel& item : list)
        if (STrim(item.GameID) == wanted) return &item;
    return nullptr;
}

bool SSuggestApp::IsReadyByRes(const SuggestItemModel& item) const {
    // An item with a local path counts as ready without a look at the disk. An unknown type leaves
    // the path empty and so is not ready.
    if (!STrim(item.LocalPath).empty()) return true;
    std::string type = SLower(item.Type);
    std::string path;
    if (type == "image")
        path = GetRemoteImagePath(item.GameID);
    else if (type == "video")
        path = GetRemoteVideoPath(item.GameID);
    else if (type == "gif")
        path = GetRemoteGifPath(item.GameID);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

fs::path SSuggestApp::folder(const char* suffix) const {
    // The suffixes start with "/"; the join wants a relative name.
    std::optional<fs::path> joined = tr::safeJoin(engine().paths().dataDir(), suffix + 1);
    return joined ? *joined : fs::path();
}

std::string SSuggestApp::mediaPath(const char* folderSuffix, const std::string& id,
                                   const char* extension) const {
    // An empty result stands for "no usable path"; callers test for it before they touch the disk.
    if (!IsSafeGameID(id)) return {};
    fs::path base = folder(folderSuffix);
    if (base.empty()) return {};
    std::optional<fs::path> joined = tr::safeJoin(base, id + extension);
    return joined ? joined->string() : std::string();
}

std::string SSuggestApp::GetRemoteImagePath(const std::string& id) const {
    return mediaPath(ImagePath, id, ".png");
}

std::string SSuggestApp::GetRemoteVideoPath(const std::string& id) const {
    return mediaPath(VideoPath, id, ".mp4");
}

std::string SSuggestApp::GetRemoteGifPath(const std::string& id) const {
    return mediaPath(GifPath, id, ".gif");
}

// Slashes and backslashes are not in the allowed set, so an id stays a single file name: "com.x-1"
// passes and "a/b" fails. "." and ".." consist of allowed characters but name folders, hence their
// own test.
bool SSuggestApp::IsSafeGameID(std::string_view id) {
    if (id.empty() || id.size() > kMaxGameIdLength || id == "." || id == "..") return false;
    return std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; });
}

// Only the leading bytes are compared. Image means PNG here, matching the ".png" name it is stored
// under, so a JPEG is refused.
bool SSuggestApp::HasSignature(Media kind, std::string_view bytes) {
    switch (kind) {
        case Media::Image:
            return bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8));
        case Media::Gif:
            return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
        case Media::Video:
            // An MP4 file opens with a four-byte box size, so its "ftyp" mark sits at offset 4.
            // The length test comes first because substr throws when the start lies past the end.
            return bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp";
    }
    return false;
}

}  // namespace InHouseSDK
