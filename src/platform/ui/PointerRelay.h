#pragma once
// Forwards the raw pointer events of its node to listeners (a tap zone's press, a button that grows
// while held). The up, or a cancel, always reaches the relay that got the down.

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class PointerRelay : public Component, public PointerHandler {
  public:
    UiEvent<const PointerEvent&>& onDown() { return onDown_; }
    // Also for a cancel (`cancelled` set).
    UiEvent<const PointerEvent&>& onUp() { return onUp_; }
    UiEvent<const PointerEvent&>& onClick() { return onClick_; }
    UiEvent<const PointerEvent&>& onBeginDrag() { return onBeginDrag_; }
    UiEvent<const PointerEvent&>& onDrag() { return onDrag_; }
    UiEvent<const PointerEvent&>& onEndDrag() { return onEndDrag_; }

    void onPointerDown(const PointerEvent& e) override { onDown_.invoke(e); }
    void onPointerUp(const PointerEvent& e) override { onUp_.invoke(e); }
    void onPointerClick(const PointerEvent& e) override { onClick_.invoke(e); }
    void onBeginDrag(const PointerEvent& e) override { onBeginDrag_.invoke(e); }
    void onDrag(const PointerEvent& e) override { onDrag_.invoke(e); }
    void onEndDrag(const PointerEvent& e) override { onEndDrag_.invoke(e); }
    bool dragsItself() const override { return true; }

  private:
    UiEvent<const PointerEvent&> onDown_, onUp_, onClick_, onBeginDrag_, onDrag_, onEndDrag_;
};

}  // namespace tr
