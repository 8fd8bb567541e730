/*
 * Copies text through the page's asynchronous clipboard, or through a temporary text area and the
 * copy command where that is missing, and remembers the text once the copy was handed on.
 */
#include "platform/services/WebClipboard.h"

#include <emscripten.h>

#include "platform/engine/Log.h"

namespace tr {
namespace {

// 1 when the copy was handed on (a refusal of the asynchronous clipboard is only logged later).
EM_JS(int, trClipboardWrite, (const char* text), {
    const value = UTF8ToString(text);
    if (typeof navigator !== "undefined" && navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).catch((e) => console.warn("clipboard: the copy was refused:", e));
        return 1;
    }
    if (typeof document === "undefined" || !document.execCommand) return 0;
    const area = document.createElement("textarea");
    area.value = value;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    let ok = false;
    try {
        // The command copies the current selection, which is why the area has to be in the
        // document and selected by now.
        ok = document.execCommand("copy");
    } catch (e) {
        ok = false;
    }
    area.remove();
    return ok ? 1 : 0;
});

}  // namespace

bool WebClipboard::setText(const std::string& text) {
    if (!trClipboardWrite(text.c_str())) {
        Log::error("clipboard: this browser offers no way to copy text");
        return false;
    }
    // Reached only after a hand-over, so a failed call leaves the earlier text in place for
    // text().
    text_ = text;
    return true;
}

}  // namespace tr
