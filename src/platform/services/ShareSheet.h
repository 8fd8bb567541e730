#pragma once
// The desktop's share sheet: an overlay above everything else (a root canvas with a high sort
// order) showing what is shared, with "copy text" (to the clipboard), "save image" (the files into
// DATA/shared/) and "cancel". Its nodes are named SHARE_* so scripts can press them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/services/ShareRequest.h"

namespace tr {

class Clipboard;
class Engine;
class GameObject;

class ShareSheet {
  public:
    static constexpr int kSortOrder = 30000;
    static constexpr const char* kRootName = "SHARE_SHEET";
    static constexpr const char* kCopyName = "SHARE_COPY";
    static constexpr const char* kSaveName = "SHARE_SAVE";
    static constexpr const char* kCancelName = "SHARE_CANCEL";
    static constexpr const char* kTitleName = "SHARE_TITLE";
    static constexpr const char* kTextName = "SHARE_TEXT";

    // CLIPBOARD must outlive the sheet; saved files go under SHAREDDIR.
    ShareSheet(Engine& engine, Clipboard& clipboard, std::filesystem::path sharedDir);
    ~ShareSheet();
    ShareSheet(const ShareSheet&) = delete;
    ShareSheet& operator=(const ShareSheet&) = delete;

    void setClipboard(Clipboard& clipboard) { clipboard_ = &clipboard; }

    // Opens the sheet, replacing one that is open. "save image" shows only when there are files.
    void share(ShareRequest request);
    bool isOpen() const { return bool(overlay_); }
    GameObject* overlay() const { return overlay_.get(); }
    // The request on show; none when closed.
    const ShareRequest* current() const { return isOpen() ? &request_ : nullptr; }

    // What the buttons do; each closes the sheet.
    void copyText();
    // The copies made in DATA/shared/ (an existing file there is never overwritten).
    std::vector<std::filesystem::path> saveImage();
    void cancel() { close(); }

  private:
    void build();
    void close();

    Engine& engine_;
    Clipboard* clipboard_;
    std::filesystem::path sharedDir_;
    ShareRequest request_;
    Handle<GameObject> overlay_;
};

}  // namespace tr
