#pragma once
// Finding the file behind a clip path: as given, else with .wav, .ogg or .mp3 added.

#include <string>

namespace tr {

// The file for `path` under `assetsDir` (absolute paths as they are), or "" when there is none.
std::string findClipFile(const std::string& assetsDir, const std::string& path);

}  // namespace tr
