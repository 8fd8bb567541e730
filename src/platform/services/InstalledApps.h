#pragma once
// Which other games count as installed on this machine and how each is started: a small list in
// DATA/installed-apps.json, {"apps": [{"id": "com.studio.game", "command": ["program", "arg"]}]}.
// No file means no games. Headless runs record launches in DATA/launched-apps.txt instead.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tr {

class InstalledApps {
  public:
    static constexpr const char* kFileName = "installed-apps.json";
    static constexpr const char* kLaunchRecordName = "launched-apps.txt";

    struct App {
        std::string id;
        std::vector<std::string> command;
    };

    InstalledApps(std::filesystem::path dataDir, bool headless);

    // Read afresh on each call; a broken file is logged and lists nothing (it is left in place).
    std::vector<App> list() const;
    // Installed and launchable: listed with a command.
    bool isInstalled(const std::string& id) const;
    // False (logged when it was listed) when the game is not installed or cannot be started.
    bool launch(const std::string& id) const;

  private:
    std::optional<App> find(const std::string& id) const;

    std::filesystem::path dataDir_;
    bool headless_;
};

}  // namespace tr
