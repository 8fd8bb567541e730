/*
 * Reads a JSON list of games from the data folder and starts them by id. Each query goes through
 * list, which reads the file again, so edits take effect without a restart. find picks an entry
 * from it, and isInstalled and launch both demand a non-empty program name. In headless mode
 * launch appends the id to a record file and starts nothing.
 */
#include "platform/services/InstalledApps.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/services/ProcessSpawn.h"

namespace tr {
namespace {

// Checked before the file is read into memory; a file of exactly 1 MiB still passes.
constexpr std::uintmax_t kMaxListBytes = 1024 * 1024;

}  // namespace

InstalledApps::InstalledApps(std::filesystem::path dataDir, bool headless)
    : dataDir_(std::move(dataDir)), headless_(headless) {}

std::vector<InstalledApps::App> InstalledApps::list() const {
    std::filesystem::path file = dataDir_ / kFileName;
    std::error_code ec;
    // Having no list is a normal state, so nothing is logged.
    if (!std::filesystem::exists(file, ec)) return {};
    const std::string where = "installed apps: " + file.string() + ": ";
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxListBytes) {
        Log::error(where + "not a readable list of a sane size; no games count as installed");
        return {};
    }
    std::optional<std::string> text = readFile(file);
    if (!text) return {};
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("apps") || !doc["apps"].is_array()) {
        Log::error(where + "expected {\"apps\": [...]}; no games count as installed");
        return {};
    }
    std::vector<App> out;
    for (const nlohmann::json& entry : doc["apps"]) {
        // The order of the tests matters: indexing a const JSON object with a key it lacks is
        // undefined behaviour.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
            Log::warning(where + "an entry without a text \"id\" is skipped");
            continue;
        }
        App app{entry["id"].get<std::string>(), {}};
        if (entry.contains("command") && entry["command"].is_array()) {
            for (const nlohmann::json& arg : entry["command"]) {
                if (!arg.is_string()) {
                    // One argument that is not text discards the whole command. The game stays
                    // listed but, without a command, does not count as installed.
                    app.command.clear();
                    Log::warning(where + app.id + ": the command must be a list of texts");
                    break;
                }
                app.command.push_back(arg.get<std::string>());
            }
        }
        out.push_back(std::move(app));
    }
    return out;
}

std::optional<InstalledApps::App> InstalledApps::find(const std::string& id) const {
    if (id.empty()) return std::nullopt;
    // If an id is listed twice, the first entry is used.
    for (App& app : list())
        if (app.id == id) return std::move(app);
    return std::nullopt;
}

bool InstalledApps::isInstalled(const std::string& id) const {
    std::optional<App> app = find(id);
    return app && !app->command.empty() && !app->command.front().empty();
}

bool InstalledApps::launch(const std::string& id) const {
    std::optional<App> app = find(id);
    if (!app || app->command.empty() || app->command.front().empty()) return false;
    if (headless_) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        std::ofstream out(dataDir_ / kLaunchRecordName, std::ios::app | std::ios::binary);
        out << app->id << '\n';
        // Brings out write errors before the stream is tested, so a full disk makes the launch
        // report false.
        out.flush();
        if (!out) Log::error("installed apps: cannot record the launch of " + app->id);
        return bool(out);
    }
    std::string error;
    if (!spawnDetached(app->command, error)) {
        Log::error("installed apps: " + app->id + ": " + error);
        return false;
    }
    return true;
}

}  // namespace tr
