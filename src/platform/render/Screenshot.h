#pragma once
// Writing a frame's pixels as a PNG file (screenshots of the window, of headless runs, of tests).

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

// `rgba` is w * h * 4 bytes, rows top to bottom. Creates the parent folder if needed; a failure is
// logged and returns false.
bool savePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);

}  // namespace tr
