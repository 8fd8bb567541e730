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

void readSeconds(const Json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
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
        if (it->is_number_unsigned())
            s.seed = it->get<std::uint32_t>();
        else
            warn("seed is not a whole number");
    }
    if (auto it = j.find("failure"); it != j.end()) {
        bool known = false;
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
    return "no-fill";
}

SimAdSettings SimAdSettings::parse(std::string_view json, std::string_view networkKey) {
    SimAdSettings s;
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::error("ads-sim.json is not a JSON object; the simulated ad networks use their defaults");
        return s;
    }
    readSection(doc, s);
    if (auto it = doc.find(std::string(networkKey)); it != doc.end()) {
        if (it->is_object())
            readSection(*it, s);
        else
            warn(std::string(networkKey) + " is not an object");
    }
    return s;
}

SimAdSettings SimAdSettings::load(const std::filesystem::path& dataDir, std::string_view networkKey) {
    std::optional<std::filesystem::path> file = safeJoin(dataDir, "ads-sim.json");
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return {};
    std::optional<std::string> text = readFile(*file);
    if (!text) {
        Log::error("ads-sim.json could not be read; the simulated ad networks use their defaults");
        return {};
    }
    return parse(*text, networkKey);
}

}  // namespace tr
