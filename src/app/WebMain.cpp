// The browser program: the app with the page's backends, started once the shipped fonts are in the
// page (text is measured as the scene is built), then one tick per animation frame of the page.
//
// The page's address sets the flags: "?verbose" echoes the framework's log lines to the console,
// "?seed=N" fixes the random seed, "?clock=2026-01-01T10:00:00Z" starts the wall clock at that UTC
// moment (events and log lines then repeat from visit to visit), "?bench" makes every frame wait for its drawing so that the
// frame cost the benchmark page reads includes the GPU's part.

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Flags.h"
#include "app/FrameCost.h"
#include "app/WebBackends.h"
#include "platform/render/FontCache.h"
#include "platform/render/WebFonts.h"

// clang-format off
EM_JS(int, trPageAsks, (const char* flag), {
    return new URLSearchParams(location.search).has(UTF8ToString(flag)) ? 1 : 0;
});

// The value of `flag` in the page's address, "" when absent; the text stays valid until the next call.
EM_JS(const char*, trPageValue, (const char* flag), {
    const text = new URLSearchParams(location.search).get(UTF8ToString(flag)) || "";
    const size = lengthBytesUTF8(text) + 1;
    if (Module.trPageValue) _free(Module.trPageValue);
    Module.trPageValue = _malloc(size);
    stringToUTF8(text, Module.trPageValue, size);
    return Module.trPageValue;
});

// Moments of the start in the page's clock (from navigation start), each noted once: "main", "fonts"
// (the fonts are in), "scene" (loaded) and "firstFrame" (drawn), for the benchmark page.
EM_JS(void, trNoteMoment, (const char* name), {
    Module.trStart = Module.trStart || {};
    const key = UTF8ToString(name);
    if (Module.trStart[key] === undefined) Module.trStart[key] = performance.now();
    if (key === "firstFrame") Module.trFirstFrameMs = Module.trStart[key];
});
// clang-format on

namespace tr {
namespace {

struct Page {
    std::unique_ptr<App> app;
    bool started = false;
    bool waitForDrawing = false;
    FrameCost cost;
};

Page page;

Flags pageFlags() {
    Flags flags;
    flags.headless = false;
    flags.verbose = trPageAsks("verbose") != 0;
    std::string seed = trPageValue("seed");
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (!seed.empty() && error == std::errc{} && end == seed.data() + seed.size()) {
        flags.seed = value;
        flags.seedGiven = true;
    }
    if (std::string clock = trPageValue("clock"); !clock.empty()) {
        flags.clockMillis = parseUtcMoment(clock);
        if (!flags.clockMillis)
            std::fprintf(stderr, "tap_race: ?clock=%s is not a UTC moment (YYYY-MM-DDTHH:MM:SSZ); the page's clock is used\n",
                         clock.c_str());
    }
    return flags;
}

bool frame() {
    if (!page.started) {
        if (!fontsSettled()) return true;
        trNoteMoment("fonts");
        page.started = true;
        bool started = page.app->start();
        trNoteMoment("scene");
        return started;
    }
    double begin = emscripten_get_now();
    bool goOn = page.app->tick();
    if (page.waitForDrawing) glFinish();
    page.cost.record(emscripten_get_now() - begin);
    trNoteMoment("firstFrame");
    return goOn;
}

void onFrame(void*) {
    bool goOn = false;
    try {
        goOn = frame();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tap_race: the frame failed: %s\n", failure.what());
    }
    if (!goOn) {
        std::fprintf(stderr, "tap_race: the game stopped (code %d)\n", page.app->exitCode());
        emscripten_cancel_main_loop();
    }
}

}  // namespace

extern "C" {

// For the benchmark page: what the frames since the last call cost (JSON text, see FrameCost).
EMSCRIPTEN_KEEPALIVE const char* tapRaceFrameCost() {
    static std::string text;
    text = page.cost.json();
    page.cost.clear();
    return text.c_str();
}

}

}  // namespace tr

int main() {
    trNoteMoment("main");
    tr::page.app = std::make_unique<tr::App>(tr::pageFlags(), tr::buildWebBackends);
    tr::page.waitForDrawing = trPageAsks("bench") != 0;
    tr::startLoadingFonts(tr::FontCache::defaultSearchDirs());
    emscripten_set_main_loop_arg(tr::onFrame, nullptr, 0, false);
    return 0;
}
