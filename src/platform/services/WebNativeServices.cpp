/*
 * Hands out the link opener, clipboard, share sheet and app list that belong to the current
 * engine, building them on first request and again once a different engine is current. The share
 * sheet refers to the clipboard without owning it, so the two have to be kept in step.
 */
#include "platform/services/NativeServices.h"

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/WebClipboard.h"
#include "platform/services/WebUrlOpener.h"

namespace tr {
namespace {

struct Slot {
    std::uint64_t engineId = 0;  // engine ids start at 1
    std::unique_ptr<NativeServices> services;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

NativeServices* NativeServices::current() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Slot& s = slot();
    if (!s.services || s.engineId != engine->id()) {
        // The old set is destroyed before its successor is built, so the two do not exist side by
        // side.
        s.services.reset();
        s.services = std::make_unique<NativeServices>(*engine);
        s.engineId = engine->id();
    }
    return s.services.get();
}

NativeServices::NativeServices(Engine& engine) {
    const std::filesystem::path data = engine.paths().dataDir();
    urlOpener_ = std::make_unique<WebUrlOpener>();
    clipboard_ = std::make_unique<WebClipboard>();
    shareSheet_ = std::make_unique<ShareSheet>(engine, *clipboard_, data / kSharedFolder);
    installedApps_ = std::make_unique<InstalledApps>(data, engine.headless());
}

NativeServices::~NativeServices() = default;

void NativeServices::setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    if (opener) urlOpener_ = std::move(opener);
}

void NativeServices::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (!clipboard) return;
    // The sheet is pointed at the new clipboard first, because the assignment below destroys the
    // one it was using.
    shareSheet_->setClipboard(*clipboard);
    clipboard_ = std::move(clipboard);
}

}  // namespace tr
