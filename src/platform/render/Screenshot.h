#pragma once
// Writing a frame's pixels as a PNG file (screenshots of the window, of headless runs, of tests).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tr {

// `rgba` is w * h * 4 bytes, rows top to bottom; nothing when it is not a whole frame.
std::optional<std::string> encodePng(int w, int h, const std::vector<std::uint8_t>& rgba);

// encodePng written to a temporary file beside PATH and renamed into place, creating the parent
// folder if needed. A failure (no frame, a folder that cannot be made, a full disk) is logged and
// returns false, and leaves no file behind.
bool savePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);

}  // namespace tr
