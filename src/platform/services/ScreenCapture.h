#pragma once
// The current frame as a PNG in the cache folder, through the running engine's renderer.

#include <filesystem>
#include <optional>
#include <string>

namespace tr {

class ScreenCapture {
  public:
    // CACHE/NAME, replaced if it exists. Nothing, with `error` saying why (no engine, no renderer,
    // a name that leaves the folder, a failed write), otherwise.
    static std::optional<std::filesystem::path> toCache(const std::string& name, std::string& error);
};

}  // namespace tr
