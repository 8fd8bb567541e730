#pragma once
// The tap_race command line: parsed into settings, or an error naming the flag.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tr {

// The sides a screen may have, in pixels, for --size and a script's resize.
constexpr int kMinScreenSide = 16;
constexpr int kMaxScreenSide = 8192;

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
    // --clock: the wall clock starts at this moment (ms since the Unix epoch) and runs on with the
    // frame loop; without it the local date and time are the machine's.
    std::optional<int64_t> clockMillis;
    bool help = false;
};

struct FlagsResult {
    std::optional<Flags> flags;
    std::string error;  // set when flags is empty
};

FlagsResult parseFlags(const std::vector<std::string>& args);
// "2026-01-01T10:00:00Z" as milliseconds since the Unix epoch; nothing for any other text.
std::optional<int64_t> parseUtcMoment(const std::string& text);
const char* usageText();

}  // namespace tr
