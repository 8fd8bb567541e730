/*
 * Builds the desktop's service objects and stores each in the engine's registry under the type
 * that callers look it up by. The native services are put together in a helper of their own,
 * because they combine an opener, a clipboard and the installed apps, each of which depends on
 * whether the engine is headless.
 */
#include "platform/services/DesktopServices.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/SdlImageEncoder.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/FileAnalyticsSink.h"
#include "platform/services/FileNotifications.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/MemoryClipboard.h"
#include "platform/services/NativeServices.h"
#include "platform/services/SdlClipboard.h"
#include "platform/services/SimAdNetworks.h"
#include "platform/services/SqliteGamesService.h"

namespace tr {
namespace {

std::unique_ptr<NativeServices> desktopNativeServices(Engine& engine) {
    const std::filesystem::path data = engine.paths().dataDir();
    DesktopUrlOpener::Options opener;
    opener.headless = engine.headless();
    // Used in headless runs; the opener's command keeps its default.
    opener.recordFile = data / NativeServices::kOpenedUrlsName;
    std::unique_ptr<Clipboard> clipboard;
    // A headless run keeps its clipboard text in memory, so it neither needs a window nor touches
    // what the user has copied.
    if (engine.headless())
        clipboard = std::make_unique<MemoryClipboard>();
    else
        clipboard = std::make_unique<SdlClipboard>();
    return std::make_unique<NativeServices>(engine, std::make_unique<DesktopUrlOpener>(std::move(opener)),
                                            std::move(clipboard),
                                            std::make_unique<InstalledApps>(data, engine.headless()));
}

}  // namespace

void installDesktopServices(Engine& engine) {
    const std::filesystem::path data = engine.paths().dataDir();
    Services& services = engine.services();
    services.set<ImageEncoder>(std::make_unique<SdlImageEncoder>());
    // Events are stamped with the engine's wall time instead of the sink's own reading of the
    // system clock.
    services.set<AnalyticsSink>(std::make_unique<FileAnalyticsSink>(data / "analytics", engine.mainThread(),
                                                                    FileAnalyticsSink::stampedBy(engine)));
    services.set<GamesService>(std::make_unique<SqliteGamesService>(engine, data));
    services.set<LocalNotifications>(std::make_unique<FileNotifications>(engine));
    // This stores factories; a network itself is made when an adapter calls one with the engine.
    services.set<AdNetworks>(std::make_unique<AdNetworks>(simulatedAdNetworks()));
    services.set<NativeServices>(desktopNativeServices(engine));
}

}  // namespace tr
