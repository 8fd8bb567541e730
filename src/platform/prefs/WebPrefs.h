#pragma once
// Prefs kept in the browser's local storage, one entry per key under the data folder's name, so a
// write is kept the moment it is made, as the desktop store promises. Without storage the values
// live in memory for this visit (logged).

#include <filesystem>
#include <memory>

#include "platform/prefs/Prefs.h"

namespace tr {

// Entries are named FOLDER/prefs/KEY and hold the type and the value ("i:3", "f:0.5", "s:text";
// a text that is not plain UTF-8, such as one holding a NUL, as Base64 after "b:").
std::unique_ptr<Prefs> openWebPrefs(const std::filesystem::path& folder);

}  // namespace tr
