#pragma once
// The game's bus: the match running out of time, the analytics service being ready.

#include "foundation/bus/BasicListenerManager.h"
#include "foundation/bus/ListenType.h"

namespace tap_race {

using GroupListenter = InHouseSDK::SGroupListenter;

class ListenerManager : public InHouseSDK::BasicListenerManager<ListenerManager, ListenType> {};

}  // namespace tap_race
