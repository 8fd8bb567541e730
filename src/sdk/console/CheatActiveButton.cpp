/*
 * Adds up frame time while a finger is held and brings up the console button at the limit;
 * releasing early starts the count again.
 */
#include "sdk/console/CheatActiveButton.h"

#include "platform/engine/Engine.h"
#include "sdk/console/SCheatTool.h"

namespace InHouseSDK {

void CheatActiveButton::Reset() {
    isHoldDown = false;
    cacheTime = 0;
}

void CheatActiveButton::onPointerDown(const tr::PointerEvent&) {
    if (TR_CHEAT_CONSOLE) isHoldDown = true;
}

void CheatActiveButton::onPointerUp(const tr::PointerEvent&) {
    if (isHoldDown) Reset();
}

void CheatActiveButton::onUpdate() {
    if (!isHoldDown) return;
    cacheTime += engine().time().deltaTime();
    // ActiveCheatButton ends with Reset, so one hold fires once and another needs a new press.
    if (cacheTime >= TIME_TO_ACTIVE) ActiveCheatButton();
}

void CheatActiveButton::ActiveCheatButton() {
    if (TR_CHEAT_CONSOLE) {
        if (SCheatTool* tool = SCheatTool::Instance()) {
            tool->Init(false);
            tool->ShowCheatButton();
        }
    }
    Reset();
}

}  // namespace InHouseSDK
