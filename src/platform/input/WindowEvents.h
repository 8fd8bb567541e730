#pragma once
// What happened to the program's window since the last frame, as each target's window backend
// reports it; pointer, key and text events go into the Input the source was made with.

#include <optional>

namespace tr {

struct WindowEvents {
    bool quitRequested = false;
    bool resized = false;
    int width = 0, height = 0;      // the new size in pixels, when resized
    std::optional<bool> minimised;  // the last change in this poll, if any
    std::optional<bool> focused;
};

class WindowEventSource {
  public:
    virtual ~WindowEventSource() = default;
    // Drains what is waiting; called once a frame before the engine steps.
    virtual WindowEvents poll() = 0;
};

}  // namespace tr
