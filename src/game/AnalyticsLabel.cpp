/*
 * Wraps a label in a Payload and broadcasts it on the framework's bus; without a bus the label is
 * logged as dropped, not queued.
 */
#include "game/AnalyticsLabel.h"

#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Log.h"

namespace tap_race {

void recordAnalyticsLabel(const std::string& label) {
    InHouseSDK::SListenerManager* bus = InHouseSDK::SListenerManager::Instance();
    if (!bus) {
        tr::Log::warning("analytics label '" + label + "' dropped: the framework's bus is gone");
        return;
    }
    bus->Broadcast(InHouseSDK::SListenType::ANALYTIS_RECORD, InHouseSDK::Payload(label));
}

}  // namespace tap_race
