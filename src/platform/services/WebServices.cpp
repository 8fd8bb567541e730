/*
 * Fills the engine's service registry with the implementations for the browser build. The engine's
 * paths must be set beforehand, since the data folder is read once at the start and handed to the
 * analytics sink, the games service and the app list.
 */
#include "platform/services/WebServices.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/StoredPngEncoder.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/FileAnalyticsSink.h"
#include "platform/services/FileNotifications.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/NativeServices.h"
#include "platform/services/SimAdNetworks.h"
#include "platform/services/SqliteGamesService.h"
#include "platform/services/WebClipboard.h"
#include "platform/services/WebUrlOpener.h"

namespace tr {

void installWebServices(Engine& engine) {
    const std::filesystem::path data = engine.paths().dataDir();
    Services& services = engine.services();
    services.set<ImageEncoder>(std::make_unique<StoredPngEncoder>());
    services.set<AnalyticsSink>(std::make_unique<FileAnalyticsSink>(data / "analytics", engine.mainThread(),
                                                                    FileAnalyticsSink::stampedBy(engine)));
    // Creating the service does not yet open its store; that waits for the first call that needs
    // it.
    services.set<GamesService>(std::make_unique<SqliteGamesService>(engine, data));
    services.set<LocalNotifications>(std::make_unique<FileNotifications>(engine));
    services.set<AdNetworks>(std::make_unique<AdNetworks>(simulatedAdNetworks()));
    // The false is the headless flag, which the browser's InstalledApps keeps but does not act on,
    // as its list is empty in either case.
    services.set<NativeServices>(std::make_unique<NativeServices>(
        engine, std::make_unique<WebUrlOpener>(), std::make_unique<WebClipboard>(),
        std::make_unique<InstalledApps>(data, false)));
}

}  // namespace tr
