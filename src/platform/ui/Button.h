#pragma once
// A control that reports a click: a pointer that went down on it and came up over it again.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class Button : public Selectable {
  public:
    UiEvent<>& onClick() { return onClick_; }

    // Clicks it from code, as a touch would (nothing happens while it is not interactable).
    void press();

    void onPointerClick(const PointerEvent& e) override;

  private:
    UiEvent<> onClick_;
};

}  // namespace tr
