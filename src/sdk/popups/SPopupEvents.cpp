/*
 * Gives the popups one way to reach the bus and the framework manager, either of which may be
 * absent: events are then dropped silently, native services come back null with a warning, and the
 * language counts as English.
 */
#include "sdk/popups/SPopupEvents.h"

#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Log.h"
#include "sdk/core/SManager.h"

namespace InHouseSDK {

void SPopupEvents::Clicked(const std::string& button) {
    if (SListenerManager* bus = SListenerManager::Instance())
        bus->Broadcast(SListenType::CLICKED_BUTTON, button);
}

void SPopupEvents::Record(const std::string& label) {
    if (SListenerManager* bus = SListenerManager::Instance())
        bus->Broadcast(SListenType::ANALYTIS_RECORD, label);
}

// A missing manager and a manager without services end the same way, so callers need just one null
// test.
SNativeMobile* SPopupEvents::Native(const char* action) {
    SManager* manager = SManager::Instance();
    SNativeMobile* native = manager ? manager->Native() : nullptr;
    if (!native) tr::Log::warning(std::string("framework popup: no native services to ") + action);
    return native;
}

bool SPopupEvents::IsEN() {
    SManager* manager = SManager::Instance();
    return !manager || manager->IsEN();
}

}  // namespace InHouseSDK
