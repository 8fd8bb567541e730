#pragma once
// Implemented by components that take pointer events. The event system sends them to every
// handler on the nearest node, at or above the touched graphic, that has one.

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
};

}  // namespace tr
