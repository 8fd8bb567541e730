#pragma once
// How a simulated ad network behaves: start-up delay, fill rate, load latency, how loads fail, how
// often a show fails, and how long its full-screen ads stay up. Read from DATA/ads-sim.json.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

enum class SimAdFailure { NoFill, NetworkError, InvalidRequest, InternalError };

// "no-fill", "network-error", "invalid-request", "internal-error".
std::string_view simAdFailureName(SimAdFailure failure);

struct SimAdSettings {
    // Delays are real seconds in a window and game seconds headless.
    double initDelay = 0.2;                       // seconds until the network reports itself started
    bool initFails = false;                       // the start reports a failure instead
    double fillRate = 1.0;                        // 0..1, the share of loads that bring an ad
    double latency = 0.5;                         // seconds from a load to its answer
    SimAdFailure failure = SimAdFailure::NoFill;  // what an unfilled load reports
    double showFailRate = 0.0;                    // 0..1, the share of shows of a loaded ad that fail
    double autoClose = 3.0;       // headless: game seconds until a full-screen ad closes by itself
    double closeCountdown = 2.0;  // game seconds before an interstitial's close button appears
    double videoSeconds = 5.0;    // game seconds of a rewarded video (headless: autoClose)
    std::uint32_t seed = 1;       // the fill and show-failure draws

    // The top-level members of the document, then those of the member named `networkKey`
    // ({"latency": 0.1, "netb": {"fillRate": 0}}). A broken document or a bad value is logged and
    // the default kept.
    static SimAdSettings parse(std::string_view json, std::string_view networkKey);
    // Each named network's settings, in order, from one reading: what is wrong with the document
    // or its top-level members is logged once however many networks share it.
    static std::vector<SimAdSettings> parse(std::string_view json, std::span<const std::string_view> networkKeys);
    // DATA/ads-sim.json when present, the defaults otherwise.
    static SimAdSettings load(const std::filesystem::path& dataDir, std::string_view networkKey);
    static std::vector<SimAdSettings> load(const std::filesystem::path& dataDir,
                                           std::span<const std::string_view> networkKeys);
};

}  // namespace tr
