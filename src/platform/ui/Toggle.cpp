#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace tr {

void Toggle::setGraphic(GameObject* node) {
    graphic_ = node;
    showState();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = group;
    if (group) {
        group->add(*this);
        if (isOn_) group->switchedOn(*this, false);
    }
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    // The others switch off (and hear of it) before this one's own notification, so a listener
    // shared by the group ends with the value of the toggle that was switched on.
    if (on)
        if (ToggleGroup* g = group_.get()) g->switchedOn(*this, notify);
    showState();
    if (notify) onValueChanged_.invoke(isOn_);
}

void Toggle::showState() {
    if (GameObject* g = graphic_.get()) g->setActive(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff()) return;
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showState();
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->remove(*this);
}

}  // namespace tr
