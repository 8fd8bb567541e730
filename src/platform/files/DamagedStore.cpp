/*
 * Tells a damaged SQLite file from a passing failure, and renames such a file out of the way.
 * isDamagedStore sorts result codes; moveDamagedAside looks for a free name, then moves the main
 * file and after it the journal files.
 */
#include "platform/files/DamagedStore.h"

#include <sqlite3.h>

#include <ctime>
#include <string>

#include "platform/engine/Log.h"

namespace tr {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};
constexpr int kMaxAsideAttempts = 1000;

bool present(const fs::path& path) {
    std::error_code ec;
    // Asks about the link itself, so a dangling symlink still counts as a taken name.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

}  // namespace

bool isDamagedStore(int sqliteResult) {
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT (517) reduces to SQLITE_BUSY (5).
    switch (sqliteResult & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
            return false;
        default:
            // Unlisted codes count as damage, even SQLITE_OK, so pass only failures.
            return true;
    }
}

std::optional<fs::path> moveDamagedAside(const fs::path& file, std::string_view owner) {
    std::string who(owner);
    std::string stamp = ".damaged-" + std::to_string(std::time(nullptr));
    for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
        fs::path target = withSuffix(file, stamp + (attempt > 1 ? "-" + std::to_string(attempt) : ""));
        bool taken = present(target);
        for (const char* sidecar : kSidecars)
            taken = taken || present(withSuffix(target, sidecar));
        if (taken) continue;

        std::error_code ec;
        // The main file goes first, so a failure here leaves the journal files where they were.
        fs::rename(file, target, ec);
        if (ec) {
            Log::error(who + ": cannot move " + file.string() + " aside: " + ec.message());
            return std::nullopt;
        }
        for (const char* sidecar : kSidecars) {
            fs::path from = withSuffix(file, sidecar);
            if (!present(from)) continue;
            // A failure is only logged: the main file has already moved, so its new path is still
            // returned.
            fs::rename(from, withSuffix(target, sidecar), ec);
            if (ec) Log::error(who + ": cannot move " + from.string() + " aside: " + ec.message());
        }
        return target;
    }
    Log::error(who + ": no free name to move " + file.string() + " aside");
    return std::nullopt;
}

}  // namespace tr
