#pragma once
// Reads the SDL event queue into Input: the mouse's left button as pointer 0, each touch finger as a
// pointer of its own, keys and typed text. What happens to the window goes back to the caller.

#include <cstdint>
#include <unordered_map>

#include "platform/input/Input.h"
#include "platform/input/WindowEvents.h"

union SDL_Event;

namespace tr {

class SdlInput final : public WindowEventSource {
  public:
    // Events of other windows than `windowId` are skipped (0: any window).
    explicit SdlInput(Input& input, std::uint32_t windowId = 0) : input_(input), windowId_(windowId) {}

    WindowEvents poll() override;

  private:
    struct Scale {
        float x = 1, y = 1;  // window coordinates to pixels
        float w = 0, h = 0;  // the frame in pixels
    };
    Scale scale() const;
    int fingerPointer(std::int64_t finger, bool create);
    // One function per kind of event.
    void windowEvent(const SDL_Event& e, Scale& s, WindowEvents& out);
    void mouseEvent(const SDL_Event& e, const Scale& s);
    void fingerEvent(const SDL_Event& e, const Scale& s);
    void keyEvent(const SDL_Event& e);

    Input& input_;
    std::uint32_t windowId_;
    std::unordered_map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
    bool mouseDown_ = false;
};

}  // namespace tr
