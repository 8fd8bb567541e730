/*
 * Builds one SimAdSettings for each network key from ads-sim.json, in layers: built-in defaults,
 * then the document's top-level members, then the object stored under the network's key. load()
 * finds and reads the file and hands its text to parse(), which runs readSection over each layer.
 * A reader that meets a missing or bad member leaves the field as the layer below set it. The
 * result has one element for each key even on failure, which the single-key overloads rely on.
 */
#include "platform/services/SimAdSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/files/Paths.h"

namespace tr {
namespace {

using Json = nlohmann::json;

void warn(const std::string& what) {
    Log::warning("ads-sim.json: " + what + "; the default is kept");
}

// Leaves `out` alone when the key is absent or its value is refused. With {"latency": 0.2, "netb":
// {"latency": -1}}, netb logs a warning and stays at the shared 0.2.
void readSeconds(const Json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The type test comes first because get<double>() throws on a string or an object.
    if (!it->is_number() || it->get<double>() < 0)
        return warn(std::string(key) + " is not a number of seconds");
    out = it->get<double>();
}

void readShare(const Json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1)
        return warn(std::string(key) + " is not a share from 0 to 1");
    out = it->get<double>();
}

// Runs on the whole document and again on a network's own object. Members it does not know pass
// without a warning, so the network objects can sit beside the shared members.
void readSection(const Json& j, SimAdSettings& s) {
    readSeconds(j, "initDelay", s.initDelay);
    readSeconds(j, "latency", s.latency);
    readSeconds(j, "autoClose", s.autoClose);
    readSeconds(j, "closeCountdown", s.closeCountdown);
    readSeconds(j, "videoSeconds", s.videoSeconds);
    readShare(j, "fillRate", s.fillRate);
    readShare(j, "showFailRate", s.showFailRate);
    if (auto it = j.find("initFails"); it != j.end()) {
        if (it->is_boolean())
            s.initFails = it->get<bool>();
        else
            warn("initFails is not true or false");
    }
    if (auto it = j.find("seed"); it != j.end()) {
        // -1 and 1.0 are not unsigned integers to the JSON library and end in the warning.
        if (it->is_number_unsigned())
            s.seed = it->get<std::uint32_t>();
        else
            warn("seed is not a whole number");
    }
    if (auto it = j.find("failure"); it != j.end()) {
        bool known = false;
        // The accepted spellings come from simAdFailureName, but a new enumerator must be added to
        // this list too. A value that is not a string matches none and is warned about.
        for (SimAdFailure f : {SimAdFailure::NoFill, SimAdFailure::NetworkError, SimAdFailure::InvalidRequest,
                               SimAdFailure::InternalError})
            if (it->is_string() && it->get<std::string>() == simAdFailureName(f)) {
                s.failure = f;
                known = true;
            }
        if (!known) warn("failure names no failure kind");
    }
}

}  // namespace

std::string_view simAdFailureName(SimAdFailure failure) {
    switch (failure) {
        case SimAdFailure::NoFill:
            return "no-fill";
        case SimAdFailure::NetworkError:
            return "network-error";
        case SimAdFailure::InvalidRequest:
            return "invalid-request";
        case SimAdFailure::InternalError:
            return "internal-error";
    }
    // Reached only by a value outside the enumerators.
    return "no-fill";
}

std::vector<SimAdSettings> SimAdSettings::parse(std::string_view json,
                                                std::span<const std::string_view> networkKeys) {
    // Sized before parsing, so the early returns below still give defaults for each key.
    std::vector<SimAdSettings> all(networkKeys.size());
    Json doc;
    try {
        doc = Json::parse(json);
    } catch (const Json::exception& e) {
        // The reader's own words ("number overflow parsing '1e999'"), without its error code.
        std::string why = e.what();
        // Cuts through the first "] ": in "[x] bad" it is found at 2, four characters go and "bad"
        // is left.
        if (size_t end = why.find("] "); why.starts_with("[") && end != std::string::npos) why.erase(0, end + 2);
        Log::error("ads-sim.json is not valid JSON (" + why + "); the simulated ad networks use their defaults");
        return all;
    }
    if (!doc.is_object()) {
        Log::error("ads-sim.json is not a JSON object; the simulated ad networks use their defaults");
        return all;
    }
    SimAdSettings shared;
    readSection(doc, shared);
    for (size_t i = 0; i < networkKeys.size(); ++i) {
        // Copied before the network's own object is read, so {"latency": 0.1, "netb": {"fillRate":
        // 0}} gives netb both values and the other networks 0.1 with the default fill rate.
        all[i] = shared;
        if (auto it = doc.find(std::string(networkKeys[i])); it != doc.end()) {
            if (it->is_object())
                readSection(*it, all[i]);
            else
                warn(std::string(networkKeys[i]) + " is not an object");
        }
    }
    return all;
}

SimAdSettings SimAdSettings::parse(std::string_view json, std::string_view networkKey) {
    return parse(json, std::span(&networkKey, 1)).front();
}

std::vector<SimAdSettings> SimAdSettings::load(const std::filesystem::path& dataDir,
                                               std::span<const std::string_view> networkKeys) {
    std::optional<std::filesystem::path> file = safeJoin(dataDir, "ads-sim.json");
    std::error_code ec;
    // The error_code overload reports trouble without throwing. An absent file is normal and is
    // not logged, unlike one that is there but cannot be read.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::vector<SimAdSettings>(networkKeys.size());
    std::optional<std::string> text = readFile(*file);
    if (!text) {
        Log::error("ads-sim.json could not be read; the simulated ad networks use their defaults");
        return std::vector<SimAdSettings>(networkKeys.size());
    }
    return parse(*text, networkKeys);
}

SimAdSettings SimAdSettings::load(const std::filesystem::path& dataDir, std::string_view networkKey) {
    return load(dataDir, std::span(&networkKey, 1)).front();
}

}  // namespace tr
