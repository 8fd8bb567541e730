#pragma once
// The tap_race command line: parsed into settings, or an error naming the flag.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tr {

struct Flags {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string dataDir;  // empty: the XDG folders
    uint64_t seed = 0;    // 0: seeded from the clock
    bool seedGiven = false;
    std::string script;
    std::string scene;  // empty: the default scene
    bool verbose = false;
    bool help = false;
};

struct FlagsResult {
    std::optional<Flags> flags;
    std::string error;  // set when flags is empty
};

FlagsResult parseFlags(const std::vector<std::string>& args);
const char* usageText();

}  // namespace tr
