#include "ui/BasePopup.h"

#include <utility>

#include "platform/ui/Image.h"

namespace tap_race {

void BasePopup::Init() {
    BaseElement::Init();
    if (IgnoreBGColor) return;
    if (auto* background = getComponent<tr::Image>()) background->setColor(kDimColor);
}

void BasePopup::DelayToHandle(float dt, std::function<void()> callback) {
    delay(dt, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

}  // namespace tap_race
