/*
 * Remembers the zone's first key to return to, and hit-tests the zone's centre to decide whether a
 * key may act.
 */
#include "game/ZoneKeyTap.h"

#include "platform/ui/EventSystem.h"

namespace tap_race {

void ZoneKeyTap::Apply(bool wide) {
    if (!tallKey_) tallKey_ = key();
    setKey(wide && wideKey_ ? *wideKey_ : *tallKey_);
}

bool ZoneKeyTap::wantsTouch(const tr::EventSystem& events) const {
    tr::Vec2 centre = events.screenToWorld(events.screenCentre(gameObject()));
    return events.handlerNodeAt(centre) == &gameObject();
}

}  // namespace tap_race
