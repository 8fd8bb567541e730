/*
 * Runs a screen's close action on a back press, unless another active screen with a higher sort
 * order exists: with screens at 10 and 20, only 20 reacts.
 */
#include "platform/services/GamesBackKey.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace tr {

void GamesBackKey::onUpdate() {
    UiSystem* ui = UiSystem::of(engine());
    if (!ui || !ui->input().backPressed() || !action_) return;
    for (GamesBackKey* other : engine().scene().findObjectsOfType<GamesBackKey>())
        if (other != this && other->isActiveAndEnabled() && other->sortOrder() > sortOrder_) return;
    std::function<void()> action = action_;  // the action may destroy this component
    action();
}

}  // namespace tr
