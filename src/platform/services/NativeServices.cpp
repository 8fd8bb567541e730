/*
 * Holds the backends it is given and builds the share sheet itself, on top of the clipboard.
 * Either of the two replaceable backends can be swapped later, but null is ignored, so the
 * reference getters keep an object behind them.
 */
#include "platform/services/NativeServices.h"

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/services/Clipboard.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"

namespace tr {

NativeServices* NativeServices::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->services().get<NativeServices>() : nullptr;
}

// Members are initialised in the order the class declares them, so clipboard_ is already set when
// the share sheet takes *clipboard_. A null clipboard must therefore never be passed.
NativeServices::NativeServices(Engine& engine, std::unique_ptr<UrlOpener> urlOpener,
                               std::unique_ptr<Clipboard> clipboard,
                               std::unique_ptr<InstalledApps> installedApps)
    : urlOpener_(std::move(urlOpener)),
      clipboard_(std::move(clipboard)),
      shareSheet_(
          std::make_unique<ShareSheet>(engine, *clipboard_, engine.paths().dataDir() / kSharedFolder)),
      installedApps_(std::move(installedApps)) {}

NativeServices::~NativeServices() = default;

void NativeServices::setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    if (opener) urlOpener_ = std::move(opener);
}

void NativeServices::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (!clipboard) return;
    // The sheet keeps a bare pointer, so it is moved to the new clipboard before the assignment
    // below destroys the old one.
    shareSheet_->setClipboard(*clipboard);
    clipboard_ = std::move(clipboard);
}

}  // namespace tr
