#pragma once
// The browser's composition root: the page's services (WebGL on the page's canvas, WebAudio,
// local storage, fetch) put into the engine, and the page's events as the window's.

#include "app/Backends.h"

namespace tr {

class Engine;
struct Flags;

inline constexpr const char* kWebCanvas = "#canvas";
inline constexpr const char* kWebDataDir = "/data";

Backends buildWebBackends(Engine& engine, const Flags& flags);

}  // namespace tr
