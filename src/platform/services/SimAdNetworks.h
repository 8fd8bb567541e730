#pragma once
// The stand-ins for the phone's two ad networks, as the desktop and the page put them into an
// engine: the simulated networks, each with its settings from DATA/ads-sim.json.

#include "platform/services/AdNetworks.h"

namespace tr {

AdNetworks simulatedAdNetworks();

}  // namespace tr
