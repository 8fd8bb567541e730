#pragma once
// Every ad network tells the game what its ads do through the framework's bus, when there is one.

#include "foundation/bus/SListenerManager.h"

namespace InHouseSDK {

inline void PublishAdEvent(SListenType type, const Payload& value = {}) {
    if (SListenerManager* bus = SListenerManager::Instance()) bus->Broadcast(type, value);
}

}  // namespace InHouseSDK
