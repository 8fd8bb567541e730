#pragma once
// Implemented by components that take pointer events. The event system sends them to every
// handler on the nearest node, at or above the touched graphic, that has one. A scroll container
// above that node takes over a drag that node does not use itself, and hears the wheel.

#include "platform/ui/PointerEvent.h"

namespace tr {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual void onPointerDown(const PointerEvent&) {}
    // Always reaches the handlers that got the down, wherever the pointer is; also for a cancel.
    virtual void onPointerUp(const PointerEvent&) {}
    // An up over the same node that got the down (never for a cancel).
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    // A wheel turned over it (`scroll`); only scroll containers hear it.
    virtual void onScroll(const PointerEvent&) {}

    // A scroll container: a drag that begins on a node inside it which does not drag itself becomes
    // its drag, and the press on that node is cancelled (so the drag clicks nothing).
    virtual bool scrollsContent() const { return false; }
    // Uses drags itself (a slider, a draggable button), so a scroll container around it leaves them.
    virtual bool dragsItself() const { return false; }
    // A scroll container still moving by itself: a press inside it goes to it instead (to stop it)
    // and presses nothing under the finger.
    virtual bool catchesPresses() const { return false; }
};

}  // namespace tr
