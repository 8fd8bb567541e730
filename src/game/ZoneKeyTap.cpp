#include "game/ZoneKeyTap.h"

#include "platform/ui/EventSystem.h"

namespace tap_race {

bool ZoneKeyTap::wantsTouch(const tr::EventSystem& events) const {
    tr::Vec2 centre = events.screenToWorld(events.screenCentre(gameObject()));
    return events.handlerNodeAt(centre) == &gameObject();
}

}  // namespace tap_race
