/*
 * Dims the popup's background once at Init and, at every Show, closes a press gate on its node for
 * the longer of two times: with an entrance of 0, kSettleSeconds decides.
 */
#include "ui/BasePopup.h"

#include <utility>

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/PressGate.h"

namespace tap_race {

void BasePopup::Init() {
    BaseElement::Init();
    if (IgnoreBGColor) return;
    if (auto* background = getComponent<tr::Image>()) background->setColor(kDimColor);
}

void BasePopup::Show(const std::any& data) {
    BaseElement::Show(data);
    holdPresses(std::max(tr::PressGate::kSettleSeconds, entranceSeconds()));
}

void BasePopup::holdPresses(double seconds) {
    tr::PressGate* gate = getComponent<tr::PressGate>();
    if (!gate) gate = &gameObject().addComponent<tr::PressGate>();
    gate->closeFor(seconds);
}

}  // namespace tap_race
