#pragma once
// What the SQLite stores (preferences, leaderboards) share when their file turns out damaged:
// which failures mean damage, and moving the file aside without ever deleting or overwriting one.

#include <filesystem>
#include <optional>
#include <string_view>

namespace tr {

// True for a SQLite result code that means the file holds something other than a usable database.
// Failures of the moment (locked, busy, full disk, no permission) are not damage: such a file is
// left alone so that nothing in it is lost.
bool isDamagedStore(int sqliteResult);

// Renames FILE and its journal files to FILE.damaged-<unix time> (then -2, -3, ... so an earlier
// copy is never overwritten). `owner` names the store in log lines. nullopt when it could not.
std::optional<std::filesystem::path> moveDamagedAside(const std::filesystem::path& file,
                                                      std::string_view owner);

}  // namespace tr
