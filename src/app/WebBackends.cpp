/*
 * Fills the engine with the page's paths, preferences, network, services, audio and renderer,
 * registers the video player factory, and hands back a factory that ties page input to the
 * renderer's canvas. When the renderer cannot be created, the result carries an error text and
 * returns before `windowEvents` is set, while everything installed earlier stays in the engine.
 */
#include "app/WebBackends.h"

#include "platform/audio/WebAudio.h"
#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/input/WebInput.h"
#include "platform/net/WebHttp.h"
#include "platform/prefs/WebPrefs.h"
#include "platform/render/WebGlRenderer.h"
#include "platform/services/WebServices.h"
#include "platform/video/WebVideoPlayer.h"

namespace tr {

Backends buildWebBackends(Engine& engine, const Flags&) {
    Backends out;
    auto paths = std::make_unique<Paths>(Paths::resolve(std::filesystem::path(kWebDataDir)));
    // Reads the data directory before the next line moves `paths` away and leaves it null.
    engine.setPrefs(openWebPrefs(paths->dataDir()));
    engine.setPaths(std::move(paths));
    engine.setHttp(std::make_unique<WebHttp>(engine.mainThread()));
    installWebServices(engine);
    setVideoPlayerFactory([] { return std::make_unique<WebVideoPlayer>(); });
    engine.setAudio(std::make_unique<WebAudio>());
    auto renderer = WebGlRenderer::create(kWebCanvas);
    if (!renderer) {
        out.error = "the page has no WebGL";
        return out;
    }
    // Taken before the move below empties `renderer`. The `windowEvents` closure keeps this raw
    // pointer, so it may only be called while that renderer lives.
    WebGlRenderer* canvas = renderer.get();
    engine.setScreenSize(canvas->size().w, canvas->size().h);
    engine.setRenderer(std::move(renderer));
    out.windowEvents = [canvas](Input& input) {
        return std::make_unique<WebInput>(input, *canvas, kWebCanvas);
    };
    return out;
}

}  // namespace tr
