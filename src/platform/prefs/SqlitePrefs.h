#pragma once
// Prefs kept in an SQLite file in the data folder. Every write is committed at once, so a crash
// or a kill loses nothing that was set; a damaged file is moved aside and a fresh store started.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace tr {

inline constexpr std::string_view kPrefsFileName = "prefs.sqlite3";

// Opens (or creates) FOLDER/prefs.sqlite3. Never throws: when no file can be used at all, the
// error is logged and the values live in memory for this run.
std::unique_ptr<Prefs> openSqlitePrefs(const std::filesystem::path& folder);

}  // namespace tr
