/*
 * Writes the running engine's current frame into its cache folder. The steps go from engine to
 * renderer to checked path, and each failure returns early with its own message, so nothing is
 * drawn or written until all three are known.
 */
#include "platform/services/ScreenCapture.h"

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/Screenshot.h"
#include "platform/render/StoredPngEncoder.h"
#include "platform/ui/UiSystem.h"

namespace tr {

const ImageEncoder& ScreenCapture::encoder(const Engine& engine) {
    // Shared by all calls and built on the first one; it outlives every engine, so the returned
    // reference stays valid when no encoder was put in.
    static const StoredPngEncoder ownEncoder;
    const ImageEncoder* chosen = engine.services().get<ImageEncoder>();
    return chosen ? *chosen : ownEncoder;
}

std::optional<std::filesystem::path> ScreenCapture::toCache(const std::string& name, std::string& error) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        error = "no engine is running";
        return std::nullopt;
    }
    Renderer* renderer = engine->renderer();
    if (!renderer) {
        error = "the engine has no renderer, so there is no frame to capture";
        return std::nullopt;
    }
    // Joined before the drawing, so a name that is refused costs no frame.
    std::optional<std::filesystem::path> path = safeJoin(engine->paths().cacheDir(), name);
    if (!path) {
        error = "not a file name inside the cache folder: " + name;
        return std::nullopt;
    }
    // A headless run draws only the frames that are read.
    if (UiSystem* ui = UiSystem::of(*engine); ui && ui->renderer() == renderer) ui->ensureDrawn();
    if (!saveScreenshot(*renderer, encoder(*engine), path->string())) {
        error = "cannot write " + path->string();
        return std::nullopt;
    }
    return path;
}

}  // namespace tr
