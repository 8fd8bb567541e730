#include "platform/services/SimAdNetworks.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/services/SimAdNetworkA.h"
#include "platform/services/SimAdNetworkB.h"
#include "platform/services/SimAdSettings.h"

namespace tr {

namespace {

// One reading of the settings file for both networks, so that what is wrong with it is told once.
// Each network takes its part once; the next engine (or another data folder) reads the file anew.
struct SharedReading {
    std::filesystem::path dataDir;
    std::optional<SimAdSettings> a, b;

    SimAdSettings take(Engine& engine, std::optional<SimAdSettings> SharedReading::*part) {
        std::filesystem::path dir = engine.paths().dataDir();
        if (!(this->*part) || dir != dataDir) {
            static constexpr std::string_view kKeys[] = {SimAdNetworkA::kSettingsKey, SimAdNetworkB::kSettingsKey};
            std::vector<SimAdSettings> read = SimAdSettings::load(dir, kKeys);
            dataDir = dir;
            a = read[0];
            b = read[1];
        }
        SimAdSettings settings = *(this->*part);
        (this->*part).reset();
        return settings;
    }
};

}  // namespace

AdNetworks simulatedAdNetworks() {
    auto reading = std::make_shared<SharedReading>();
    AdNetworks networks;
    networks.networkA = [reading](Engine& engine) -> std::unique_ptr<AdNetworkA> {
        return std::make_unique<SimAdNetworkA>(engine, reading->take(engine, &SharedReading::a));
    };
    networks.networkB = [reading](Engine& engine) -> std::unique_ptr<AdNetworkB> {
        return std::make_unique<SimAdNetworkB>(engine, reading->take(engine, &SharedReading::b));
    };
    return networks;
}

}  // namespace tr
