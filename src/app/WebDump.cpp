#include <emscripten.h>

#include <string>

#include "app/SceneDump.h"
#include "platform/engine/Engine.h"

// The page's window.tapRace.dump(): the running scene as the headless runner dumps it, in the
// page's CSS pixels. The text stays valid until the next call.

extern "C" EMSCRIPTEN_KEEPALIVE const char* tapRaceDump(double cssPerPixel, double left, double top) {
    static std::string text;
    tr::Engine* engine = tr::Engine::currentOrNull();
    if (!engine) return "{}";
    float scale = cssPerPixel > 0 ? float(cssPerPixel) : 1.0f;
    text = tr::dumpText(*engine, scale, tr::Vec2{float(left), float(top)}, -1);
    return text.c_str();
}
