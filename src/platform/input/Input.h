#pragma once
// One frame of player input: pointer events (each finger its own id), keys, the back key and typed
// text. Backends and scripts inject events; they become this frame's input at the next Input phase.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Math.h"

namespace tr {

enum class PointerPhase { Down, Move, Up, Cancel };

// A raw pointer event; the position is in screen pixels with y down, as a screen reports it.
struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;
    Vec2 position;
};

// A turn of the mouse wheel (or a touchpad's two-finger scroll) over a point of the screen.
struct WheelInput {
    Vec2 position;  // screen pixels, y down
    Vec2 notches;   // y > 0: away from the user
};

class Input {
  public:
    // The mouse is pointer 0; taps made by tap() use ids from here up.
    static constexpr int kMousePointer = 0;
    static constexpr int kTapPointerBase = 1000;

    // Queued for the next frame. An up or cancel without a position uses the pointer's last one.
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id);
    void pointerUp(int id, Vec2 screen);
    void pointerCancel(int id);
    // A new pointer touches `screen` next frame and lifts one frame later; returns its id.
    int tap(Vec2 screen);
    // The same, but touching in the current frame (for sources that run once the frame's input has
    // begun and before it is dispatched, such as desktop keys that stand in for fingers).
    int tapNow(Vec2 screen);

    // Key names are lower case: "a", "space", "return", "escape", "backspace", "back".
    // A repeat, or a down while the key is held, does not count as a press.
    void keyDown(std::string_view name, bool repeat = false);
    void keyUp(std::string_view name);
    // Down next frame, up the frame after.
    void pressKey(std::string_view name);
    void typeText(std::string_view utf8);
    // Queued for the next frame, like a pointer event.
    void wheel(Vec2 screen, Vec2 notches);
    // A text field is being edited: a phone's backend raises its on-screen keyboard meanwhile.
    void setTextEntry(bool on) { textEntry_ = on; }
    bool textEntry() const { return textEntry_; }
    // Whether a touch at SCREEN lands on a text field as the screen stood at the last frame (the UI
    // answers; no UI, no field): a phone's browser raises its keyboard only inside the touch's own
    // event, a frame before the field itself hears of the touch.
    void setTextFieldTest(std::function<bool(Vec2)> test) { textFieldTest_ = std::move(test); }
    bool overTextField(Vec2 screen) const { return textFieldTest_ && textFieldTest_(screen); }

    // Moves what was queued into the current frame (the UI system calls it at the Input phase).
    void beginFrame();

    const std::vector<PointerInput>& pointerEvents() const { return pointers_; }
    const std::vector<WheelInput>& wheelEvents() const { return wheels_; }
    bool keyPressed(std::string_view name) const;  // went down this frame
    bool keyHeld(std::string_view name) const;
    // Went down or auto-repeated this frame (editing keys such as backspace).
    bool keyPressedOrRepeated(std::string_view name) const;
    // Escape or the platform's back key went down this frame (repeats do not count).
    bool backPressed() const { return keyPressed("escape") || keyPressed("back"); }
    const std::string& typedText() const { return typed_; }
    // The pointers that are down after this frame's events.
    const std::unordered_map<int, Vec2>& heldPointers() const { return held_; }

    // Drops what is queued and the keys held; pointers that are down get a cancel next frame.
    void reset();

  private:
    int nextTapId();
    enum class Kind { Pointer, KeyDown, KeyRepeat, KeyUp, Text, Wheel };
    struct Pending {
        int delay;  // frames to wait before it becomes current
        Kind kind;
        PointerInput pointer;
        std::string text;  // key name or typed text
        WheelInput wheel{};
    };
    void queue(Pending p) { pending_.push_back(std::move(p)); }
    void queuePointer(PointerPhase phase, int id, Vec2 at, int delay = 0);
    void apply(const Pending& p);

    std::vector<Pending> pending_;
    std::unordered_map<int, Vec2> lastPosition_;  // as queued, for ups without a position
    std::vector<PointerInput> pointers_;
    std::vector<WheelInput> wheels_;
    std::unordered_map<int, Vec2> held_;
    std::unordered_set<std::string> pressed_, repeated_, keysHeld_;
    std::string typed_;
    int nextTapId_ = kTapPointerBase;
    bool textEntry_ = false;
    std::function<bool(Vec2)> textFieldTest_;
};

}  // namespace tr
