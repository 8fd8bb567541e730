#pragma once
// What a pointer handler hears: which finger, where (screen pixels, y up, the UI's world space),
// where it went down and what it pressed.

#include "platform/engine/Math.h"

namespace tr {

class GameObject;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since this pointer's previous event
    bool dragging = false;
    // An up that ends the press without a release: the finger was lost or dispatch was switched off.
    bool cancelled = false;
    GameObject* pressed = nullptr;  // the node that received the down, if any
    Vec2 scroll;                    // a wheel's turn in notches, y > 0 away from the user
};

}  // namespace tr
