#pragma once
// What the SQLite-backed stores (preferences, leaderboards) share: owning handles for a connection
// and a statement, the open-time settings, and reading a text column. Backend code only: this
// header includes sqlite3.h and must not appear in a service's public header.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace tr::sqlite {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Why a store could not be opened, and whether the file itself is to blame.
struct OpenError {
    bool damaged = false;
    std::string message;
};

constexpr const char* kQuickCheck = "PRAGMA quick_check(1)";

// How commits reach the disk. Both survive a killed process: a commit that returned is in the file.
enum class Journal {
    // A rollback journal and a flush per commit: durable across power loss too.
    RollbackFull,
    // A write-ahead log flushed at checkpoints only: far fewer flushes on phone storage; a power
    // cut may lose the last commits but never the store.
    Wal,
};
// Another process holding the file gets this long before we give up on it.
constexpr int kBusyTimeoutMs = 2000;

// Why `what` failed with `rc`, and whether that means the file is damaged.
OpenError failure(sqlite3* db, int rc, std::string_view what);
bool prepare(sqlite3* db, const char* sql, Stmt& stmt, OpenError& error);
// Runs a statement to its end (schema, pragmas).
bool runOnce(sqlite3* db, const char* sql, OpenError& error);
// Before the first store opens: our stores hold a few pages each, so no connection takes sqlite's
// up-front block of twenty cache pages (about 87 KB a connection); pages are allocated as they are read.
void useSmallPageCaches();
// Opens (or creates) the store `name`, checks its integrity and sets its journal. A symbolic link
// in place of the file or one of its journals is never followed: it counts as damage.
bool openChecked(const std::string& name, Db& db, OpenError& error, Journal journal = Journal::RollbackFull);

inline std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, size_t(sqlite3_column_bytes(stmt, column)));
}

}  // namespace tr::sqlite
