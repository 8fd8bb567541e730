/*
 * Runs the game in a browser page: main starts one WebApp and hands its tick to the browser's main
 * loop. start creates the engine and its services first, then the UI and the input built on them.
 * tick waits for the fonts, loads the scene once, and from then on steps the engine and records
 * each frame's cost unless the app is paused. The page fetches those costs through
 * tapRaceFrameCost, which reaches the app through the running pointer.
 */
#include "app/WebApp.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <GLES2/gl2.h>

#include <cstdio>

#include "app/Sandbox.h"
#include "foundation/FoundationComponents.h"
#include "foundation/log/SLogger.h"
#include "game/GameComponents.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/audio/WebAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/WebInput.h"
#include "platform/net/WebHttp.h"
#include "platform/prefs/WebPrefs.h"
#include "platform/render/FontCache.h"
#include "platform/render/WebFonts.h"
#include "platform/render/WebGlRenderer.h"
#include "platform/ui/UiSystem.h"
#include "sdk/SdkComponents.h"
#include "ui/UiComponents.h"

// clang-format off
// "?verbose" in the page's address echoes the framework's log lines to the browser's console;
// "?bench" makes every frame wait for its drawing, so the frame cost includes the GPU's part.
EM_JS(int, trPageAsks, (const char* flag), {
    return new URLSearchParams(location.search).has(UTF8ToString(flag)) ? 1 : 0;
});

// The moment the first frame of the scene was drawn, in the page's clock (from navigation start).
EM_JS(void, trNoteFirstFrame, (), {
    if (Module.trFirstFrameMs === undefined) Module.trFirstFrameMs = performance.now();
});
// clang-format on

namespace tr {
namespace {

WebApp* running = nullptr;

}  // namespace

WebApp::WebApp() {
    running = this;
}

WebApp::~WebApp() {
    running = nullptr;
}

bool WebApp::start() {
    EngineSettings settings;
    settings.headless = false;
    // Seeds from the clock in microseconds; setting the lowest bit keeps the seed from being zero.
    settings.seed = std::uint64_t(emscripten_get_now() * 1000.0) | 1u;
    engine_ = std::make_unique<Engine>(settings);
    auto renderer = WebGlRenderer::create(kCanvas);
    if (!renderer) return false;
    // The plain pointer is taken before ownership moves to the engine; it is valid only as long as
    // the engine keeps this renderer.
    renderer_ = renderer.get();
    Size size = renderer->size();
    engine_->setScreenSize(size.w, size.h);
    engine_->setRenderer(std::move(renderer));
    auto paths = std::make_unique<Paths>(Paths::resolve(std::filesystem::path(kDataDir)));
    // Must come before the next line, which moves paths away.
    engine_->setPrefs(openWebPrefs(paths->dataDir()));
    engine_->setPaths(std::move(paths));
    engine_->setHttp(std::make_unique<WebHttp>(engine_->mainThread()));
    engine_->setAudio(std::make_unique<WebAudio>());
    registerPlatformComponents(engine_->components());
    InHouseSDK::registerFoundationComponents(engine_->components());
    tap_race::registerUiComponents(engine_->components());
    InHouseSDK::registerSdkComponents(engine_->components());
    tap_race::registerGameComponents(engine_->components());
    engine_->components().add<Sandbox>("Sandbox");
    ui_ = std::make_unique<UiSystem>(*engine_, engine_->renderer());
    input_ = std::make_unique<WebInput>(ui_->input(), kCanvas);
    startLoadingFonts(FontCache::defaultSearchDirs());
    lastFrame_ = emscripten_get_now();
    waitForDrawing_ = trPageAsks("bench") != 0;
    return true;
}

bool WebApp::loadScene() {
    if (auto loaded = engine_->templates().instantiate(kDefaultScene); !loaded) {
        Log::error(loaded.error);
        return false;
    }
    sceneLoaded_ = true;
    return true;
}

bool WebApp::tick() {
    double now = emscripten_get_now();
    // A long gap between ticks, as after a sleeping tab, counts as kMaxFrameSeconds at most, and a
    // clock that steps back counts as 0.
    double dt = std::clamp((now - lastFrame_) / 1000.0, 0.0, kMaxFrameSeconds);
    lastFrame_ = now;
    // Text is measured as the scene is built: it waits for the fonts.
    if (!sceneLoaded_) {
        // True keeps the loop going, so the fonts are asked for again on the next tick.
        if (!fontsSettled()) return true;
        if (!loadScene()) return false;
        // Time spent loading is not game time: the scene's first frame advances by a single fixed
        // step.
        dt = Engine::kFixedStep;
    }
    if (renderer_->fitCanvas()) {
        Size size = renderer_->size();
        engine_->setScreenSize(size.w, size.h);
    }
    input_->setScale(renderer_->pixelRatio());
    auto events = input_->poll();
    // hidden is optional and may be empty; the engine is told only when the state really changes.
    if (events.hidden && *events.hidden != engine_->appPaused()) engine_->setAppPaused(*events.hidden);
    // lastFrame_ was already moved on above, so the time spent paused does not pile up into the
    // first step after it. Paused ticks record no cost.
    if (engine_->appPaused()) return true;
    engine_->step(dt);
    if (waitForDrawing_) glFinish();
    // Measured from the top of the tick, so it includes fitting the canvas and polling input, and
    // on the first frame loading the scene.
    frameCost_.record(emscripten_get_now() - now);
    trNoteFirstFrame();
    return true;
}


extern "C" {

// For the benchmark page: what the frames since the last call cost (JSON text, see FrameCost).
EMSCRIPTEN_KEEPALIVE const char* tapRaceFrameCost() {
    // Static, because the caller gets a bare pointer into it; the text holds until the next call
    // overwrites it.
    static std::string text;
    if (!running) return "{}";
    text = running->frameCost().json();
    running->frameCost().clear();
    return text.c_str();
}

}

}  // namespace tr

int main() {
    InHouseSDK::SLogger::SetEcho(trPageAsks("verbose") != 0);
    // Static, because main returns while the browser goes on calling the loop with this address; a
    // local would be gone by then.
    static tr::WebApp app;
    bool started = false;
    try {
        started = app.start();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tap_race: start failed: %s\n", failure.what());
    }
    if (!started) {
        std::fprintf(stderr, "tap_race: the page cannot run the game\n");
        return 1;
    }
    emscripten_set_main_loop_arg(
        [](void* self) {
            // Stays false if tick throws, so an exception ends the loop just as a false result
            // does.
            bool goOn = false;
            try {
                goOn = static_cast<tr::WebApp*>(self)->tick();
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "tap_race: the frame failed: %s\n", failure.what());
            }
            if (!goOn) emscripten_cancel_main_loop();
        },
        &app, 0, false);
    return 0;
}
