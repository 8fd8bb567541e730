/*
 * Opens SQLite stores and runs statements on them, reporting failures as an OpenError that says
 * whether the file is damaged. openChecked refuses links, opens the connection, checks the content
 * and then sets the journal; the first step to fail ends it. quickCheck and runOnce both go
 * through prepare, and failure turns sqlite's result codes into messages.
 */
#include "platform/files/SqliteStore.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/files/DamagedStore.h"

namespace tr::sqlite {

// sqlite3_errmsg speaks of the latest call on the connection, so this must run before another call
// on db.
OpenError failure(sqlite3* db, int rc, std::string_view what) {
    return {isDamagedStore(rc), std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

bool prepare(sqlite3* db, const char* sql, Stmt& stmt, OpenError& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Taken before the check: a failed prepare leaves raw null, and the reset then drops whatever
    // statement stmt held.
    stmt.reset(raw);
    if (rc != SQLITE_OK) {
        error = failure(db, rc, sql);
        return false;
    }
    return true;
}

bool runOnce(sqlite3* db, const char* sql, OpenError& error) {
    Stmt stmt;
    if (!prepare(db, sql, stmt, error)) return false;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        error = failure(db, rc, sql);
        return false;
    }
    return true;
}

namespace {

bool quickCheck(sqlite3* db, OpenError& error) {
    Stmt stmt;
    if (!prepare(db, kQuickCheck, stmt, error)) return false;
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        error = failure(db, rc, kQuickCheck);
        return false;
    }
    std::string verdict = columnText(stmt.get(), 0);
    // Damage shows up as a row of text, not as an error code, so damaged is set by hand here.
    if (verdict != "ok") {
        error = {true, "integrity check: " + verdict};
        return false;
    }
    return true;
}

bool anyLink(const std::string& name) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ec;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(name + suffix, ec))) return true;
    }
    return false;
}

}  // namespace

void useSmallPageCaches() {
    static std::once_flag once;
    // Refused (SQLITE_MISUSE) once sqlite has started; the stores then work as they did.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

bool openChecked(const std::string& name, Db& db, OpenError& error, Journal journal) {
    // Someone else's file must not be written through a link planted in the data folder.
    if (anyLink(name)) {
        db.reset();
        error = {true, "the store or one of its journals is a symbolic link"};
        return false;
    }
    useSmallPageCaches();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Owned before the check, because a failed open usually still returns a handle, which holds
    // the message and has to be closed.
    db.reset(raw);
    if (rc != SQLITE_OK) {
        error = failure(db.get(), rc, "open");
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Set before quickCheck, the first read of the content, so a lock held elsewhere is waited for
    // there too.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (!quickCheck(raw, error)) return false;
    if (journal == Journal::Wal)
        return runOnce(raw, "PRAGMA journal_mode = WAL", error) &&
               runOnce(raw, "PRAGMA synchronous = NORMAL", error);
    return runOnce(raw, "PRAGMA synchronous = FULL", error);
}

}  // namespace tr::sqlite
