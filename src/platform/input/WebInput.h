#pragma once
// Reads the page's events into Input: every touch its own pointer (a phone's four fingers are four
// pointers), the mouse's left button as pointer 0, keys, and the phone's back gesture as the "back"
// key (through a history entry the page keeps pushing). Positions arrive in CSS pixels of the canvas
// and are scaled to frame pixels. What happens to the page goes back to the program as window
// events: a new size or orientation as a resize, the page hidden or shown as minimised or restored.

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/input/Input.h"
#include "platform/input/WindowEvents.h"

namespace tr {

class WebGlRenderer;

class WebInput final : public WindowEventSource {
  public:
    // `canvas` is the CSS selector of the canvas `renderer` draws on.
    WebInput(Input& input, WebGlRenderer& renderer, std::string canvas);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Hands over what arrived since the last poll and fits the canvas to the page.
    WindowEvents poll() override;

    // Called by the page's event handlers.
    void touch(int phase, long identifier, double x, double y);
    void mouse(int phase, double x, double y);
    void wheel(double x, double y, double notchesX, double notchesY);
    void key(bool down, const std::string& name, bool repeat);
    void visibility(bool hidden) { hidden_ = hidden; }

    // The page's key name ("Enter", "a", " ") as Input names it ("return", "a", "space"); "" to ignore.
    static std::string keyName(const std::string& pageKey);

  private:
    int fingerPointer(long identifier, bool create);

    Input& input_;
    WebGlRenderer& renderer_;
    std::string canvas_;
    float scale_ = 1;
    std::unordered_map<long, int> fingers_;  // touch identifier -> pointer id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool textBoxFocused_ = false;
    bool focusedInTouch_ = false;  // the text box was focused by a touch the field has not heard yet
    std::optional<bool> hidden_;
};

}  // namespace tr
