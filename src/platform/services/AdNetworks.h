#pragma once
// The ad networks the engine's composition root chose: each adapter makes its network's SDK front
// from here the first time it needs one. Without them (or without one of the two) that network is
// not available, and its adapter loads and shows nothing.

#include <functional>
#include <memory>

#include "platform/services/AdNetworkA.h"
#include "platform/services/AdNetworkB.h"

namespace tr {

class Engine;

struct AdNetworks {
    std::function<std::unique_ptr<AdNetworkA>(Engine&)> networkA;
    std::function<std::unique_ptr<AdNetworkB>(Engine&)> networkB;
};

}  // namespace tr
