#pragma once
// Prefs kept in an SQLite file in the data folder. Reads come from memory; writes are committed in
// order by a writer thread within moments, so no frame waits for the disk, a store held by another
// program gets every change once it is free, and a kill loses nothing already committed. A damaged
// file (or a symbolic link in its place) is moved aside and a fresh store started; one we may read
// but not write (a read-only folder) gives its values to the run, whose changes stay in memory.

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
