#include "platform/services/ShareSheet.h"

#include <emscripten.h>

#include "platform/engine/Log.h"
#include "platform/services/Clipboard.h"

// In the browser the phone's own share sheet does the work (the Web Share API), with the pictures
// where it takes files; where the browser has none the text is copied. Nothing is drawn by the game, so the sheet never stays open.

namespace tr {
namespace {

// 2 when the browser's sheet was asked with the pictures, 1 with the text alone, 0 when there is
// no sheet; a cancel by the player is not a failure. FILES are paths, one a line.
EM_JS(int, trShare, (const char* title, const char* text, const char* files), {
    if (typeof navigator === "undefined" || !navigator.share) return 0;
    const data = { title: UTF8ToString(title), text: UTF8ToString(text) };
    const pictures = [];
    for (const path of UTF8ToString(files).split("\n")) {
        if (!path || typeof File !== "function") continue;
        try {
            const name = path.split("/").pop();
            const type = /\.png$/i.test(name) ? "image/png" : /\.jpe?g$/i.test(name) ? "image/jpeg" : "";
            pictures.push(new File([FS.readFile(path)], name, { type }));
        } catch (e) {
            console.warn("share: " + path + " cannot be read");
        }
    }
    // Pictures go along only where the browser's sheet takes them.
    if (pictures.length && navigator.canShare && navigator.canShare({ files: pictures })) data.files = pictures;
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    navigator.share(data).catch((e) => {
        if (!e || e.name !== "AbortError") console.warn("share: the browser refused:", e);
    });
    return data.files ? 2 : 1;
});

}  // namespace

ShareSheet::ShareSheet(Engine& engine, Clipboard& clipboard, std::filesystem::path sharedDir)
    : engine_(engine), clipboard_(&clipboard), sharedDir_(std::move(sharedDir)) {
    static_cast<void>(engine_);  // nothing is drawn, so the engine is not needed
}

ShareSheet::~ShareSheet() = default;

void ShareSheet::share(ShareRequest request) {
    request_ = std::move(request);
    std::string files;
    for (const std::string& file : request_.files)
        files += file + "\n";
    int asked = trShare(request_.title.c_str(), request_.text.c_str(), files.c_str());
    if (asked == 1 && !request_.files.empty())
        Log::info("share: this browser's sheet takes no pictures; it gets the text");
    if (asked) return;
    copyText();
}

void ShareSheet::build() {}

void ShareSheet::copyText() {
    if (clipboard_->setText(request_.text)) Log::info("share: the text was copied");
}

std::vector<std::filesystem::path> ShareSheet::saveImage() { return {}; }

void ShareSheet::close() {}

}  // namespace tr
