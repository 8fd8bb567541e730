/*
 * Opens a link in a new tab once the shared scheme check has let it through; a refusal at either
 * step is logged and returned as false.
 */
#include "platform/services/WebUrlOpener.h"

#include <emscripten.h>

#include "platform/engine/Log.h"

namespace tr {
namespace {

// The new tab gets no handle back to the game's page.
EM_JS(int, trOpenWindow, (const char* url), {
    if (typeof window === "undefined" || !window.open) return 0;
    const opened = window.open(UTF8ToString(url), "_blank");
    if (!opened) return 0;
    try {
        opened.opener = null;
    } catch (e) {
    }
    return 1;
});

}  // namespace

bool WebUrlOpener::open(const std::string& url) {
    if (allowedScheme(url).empty()) {
        Log::error("url opener: refused '" + url + "' (only http, https, mailto and store links)");
        return false;
    }
    // A null result from window.open, as for a blocked pop-up, arrives here as 0.
    if (!trOpenWindow(url.c_str())) {
        Log::error("url opener: the browser did not open '" + url + "'");
        return false;
    }
    return true;
}

}  // namespace tr
