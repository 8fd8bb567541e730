#include "game/ZoneKeyTap.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace tap_race {

void ZoneKeyTap::onUpdate() {
    tr::UiSystem* ui = tr::UiSystem::of(engine());
    if (!ui || key().empty() || !ui->input().keyPressed(key())) return;
    tr::EventSystem& events = ui->events();
    tr::Vec2 centre = events.screenToWorld(events.screenCentre(gameObject()));
    if (events.handlerNodeAt(centre) != &gameObject()) return;
    KeyTap::onUpdate();
}

}  // namespace tap_race
