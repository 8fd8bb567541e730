#pragma once
// The framework's bus: ad events, analytics labels, button clicks, the daily reward, sign-in.

#include "foundation/bus/BasicListenerManager.h"
#include "foundation/bus/SListenType.h"

namespace InHouseSDK {

class SListenerManager : public BasicListenerManager<SListenerManager, SListenType> {};

}  // namespace InHouseSDK
