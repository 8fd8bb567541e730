#include "platform/services/InstalledApps.h"

// A web page cannot see or start the phone's other apps: none count as installed.

namespace tr {

InstalledApps::InstalledApps(std::filesystem::path dataDir, bool headless)
    : dataDir_(std::move(dataDir)), headless_(headless) {
    static_cast<void>(headless_);  // the desktop's launch record has no counterpart here
}

std::vector<InstalledApps::App> InstalledApps::list() const {
    return {};
}

bool InstalledApps::isInstalled(const std::string&) const {
    return false;
}

bool InstalledApps::launch(const std::string&) const {
    return false;
}

std::optional<InstalledApps::App> InstalledApps::find(const std::string&) const {
    return std::nullopt;
}

}  // namespace tr
