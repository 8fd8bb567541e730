/*
 * Keeps a flag and shows one of two nodes to match it.
 */
#include "ui/SToggleButton.h"

namespace InHouseSDK {

void SToggleButton::Init(bool isOn) {
    isEnable = isOn;
    if (tr::GameObject* on = gEnable.get()) on->setActive(isOn);
    if (tr::GameObject* off = gDisable.get()) off->setActive(!isOn);
}

void SToggleButton::SwitchState() {
    // Flips the flag, not the look: after SetIsEnable(true) over an off look, this calls
    // Init(false) and the look stays off.
    Init(!isEnable);
}

void SToggleButton::Describe(tr::ComponentInfo<SToggleButton>& info) {
    info.field("gEnable", &SToggleButton::gEnable)
        .field("gDisable", &SToggleButton::gDisable)
        .field("isEnable", &SToggleButton::isEnable)
        .handler("Init", &SToggleButton::Init)
        .handler("SwitchState", &SToggleButton::SwitchState);
}

}  // namespace InHouseSDK
