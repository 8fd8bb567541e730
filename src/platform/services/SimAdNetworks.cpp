#include "platform/services/SimAdNetworks.h"

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/services/SimAdNetworkA.h"
#include "platform/services/SimAdNetworkB.h"
#include "platform/services/SimAdSettings.h"

namespace tr {

AdNetworks simulatedAdNetworks() {
    AdNetworks networks;
    networks.networkA = [](Engine& engine) -> std::unique_ptr<AdNetworkA> {
        return std::make_unique<SimAdNetworkA>(
            engine, SimAdSettings::load(engine.paths().dataDir(), SimAdNetworkA::kSettingsKey));
    };
    networks.networkB = [](Engine& engine) -> std::unique_ptr<AdNetworkB> {
        return std::make_unique<SimAdNetworkB>(
            engine, SimAdSettings::load(engine.paths().dataDir(), SimAdNetworkB::kSettingsKey));
    };
    return networks;
}

}  // namespace tr
