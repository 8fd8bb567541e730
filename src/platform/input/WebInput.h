#pragma once
// Reads the page's events into Input: every touch its own pointer (a phone's four fingers are four
// pointers), the mouse's left button as pointer 0, keys, and the phone's back gesture as the "back"
// key (through a history entry the page keeps pushing). Positions arrive in CSS pixels of the canvas
// and are scaled to frame pixels. What happens to the page (hidden, shown) goes back to the caller.

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/input/Input.h"

namespace tr {

class WebInput {
  public:
    struct PageEvents {
        std::optional<bool> hidden;  // the last change since the previous poll, if any
    };

    // `canvas` is the CSS selector of the canvas the game draws on.
    WebInput(Input& input, std::string canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // CSS pixels to frame pixels (the renderer's pixel ratio).
    void setScale(float scale) { scale_ = scale; }

    // Hands over what arrived since the last poll; call once a frame before the engine steps.
    PageEvents poll();

    // Called by the page's event handlers.
    void touch(int phase, long identifier, double x, double y);
    void mouse(int phase, double x, double y);
    void key(bool down, const std::string& name, bool repeat);
    void visibility(bool hidden) { hidden_ = hidden; }

    // The page's key name ("Enter", "a", " ") as Input names it ("return", "a", "space"); "" to ignore.
    static std::string keyName(const std::string& pageKey);

  private:
    int fingerPointer(long identifier, bool create);

    Input& input_;
    std::string canvas_;
    float scale_ = 1;
    std::unordered_map<long, int> fingers_;  // touch identifier -> pointer id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    std::optional<bool> hidden_;
};

}  // namespace tr
