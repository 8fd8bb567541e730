/*
 * Invokes the click listeners for pointer and code alike, while interactable.
 */
#include "platform/ui/Button.h"

namespace tr {

void Button::press() {
    if (isInteractable()) onClick_.invoke();
}

void Button::onPointerClick(const PointerEvent&) {
    press();
}

}  // namespace tr
