#include "platform/services/ShareSheet.h"

#include <emscripten.h>

#include "platform/engine/Log.h"
#include "platform/services/Clipboard.h"

// In the browser the phone's own share sheet does the work (the Web Share API); where the browser
// has none the text is copied. Nothing is drawn by the game, so the sheet never stays open.

namespace tr {
namespace {

// 1 when the browser's sheet was asked; a cancel by the player is not a failure.
EM_JS(int, trShare, (const char* title, const char* text), {
    if (typeof navigator === "undefined" || !navigator.share) return 0;
    const data = { title: UTF8ToString(title), text: UTF8ToString(text) };
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    navigator.share(data).catch((e) => {
        if (!e || e.name !== "AbortError") console.warn("share: the browser refused:", e);
    });
    return 1;
});

}  // namespace

ShareSheet::ShareSheet(Engine& engine, Clipboard& clipboard, std::filesystem::path sharedDir)
    : engine_(engine), clipboard_(&clipboard), sharedDir_(std::move(sharedDir)) {
    static_cast<void>(engine_);  // nothing is drawn, so the engine is not needed
}

ShareSheet::~ShareSheet() = default;

void ShareSheet::share(ShareRequest request) {
    request_ = std::move(request);
    if (!request_.files.empty())
        Log::info("share: pictures stay on the page; the browser's sheet gets the text");
    if (trShare(request_.title.c_str(), request_.text.c_str())) return;
    copyText();
}

void ShareSheet::build() {}

void ShareSheet::copyText() {
    if (clipboard_->setText(request_.text)) Log::info("share: the text was copied");
}

std::vector<std::filesystem::path> ShareSheet::saveImage() { return {}; }

void ShareSheet::close() {}

}  // namespace tr
