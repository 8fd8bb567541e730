#include "platform/services/NativeServices.h"

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/MemoryClipboard.h"
#include "platform/services/SdlClipboard.h"
#include "platform/services/ShareSheet.h"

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
        s.services.reset();  // the old sheet lets go of its overlay before the new one is made
        s.services = std::make_unique<NativeServices>(*engine);
        s.engineId = engine->id();
    }
    return s.services.get();
}

NativeServices::NativeServices(Engine& engine) {
    const std::filesystem::path data = engine.paths().dataDir();
    DesktopUrlOpener::Options opener;
    opener.headless = engine.headless();
    opener.recordFile = data / kOpenedUrlsName;
    urlOpener_ = std::make_unique<DesktopUrlOpener>(std::move(opener));
    if (engine.headless())
        clipboard_ = std::make_unique<MemoryClipboard>();
    else
        clipboard_ = std::make_unique<SdlClipboard>();
    shareSheet_ = std::make_unique<ShareSheet>(engine, *clipboard_, data / kSharedFolder);
    installedApps_ = std::make_unique<InstalledApps>(data, engine.headless());
}

NativeServices::~NativeServices() = default;

void NativeServices::setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    if (opener) urlOpener_ = std::move(opener);
}

void NativeServices::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (!clipboard) return;
    shareSheet_->setClipboard(*clipboard);
    clipboard_ = std::move(clipboard);
}

}  // namespace tr
