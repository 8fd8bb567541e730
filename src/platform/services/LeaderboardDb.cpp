/*
 * Stores the remembered player, the best score per board and player, and achievement progress in
 * an SQLite database. open tries the file first, replaces it when it is damaged, and falls back to
 * a database in memory, so callers get an object in each of these cases. The public methods share
 * one pattern: take a statement from Impl, bind, step, and let finish or endRead log what went
 * wrong. Even the fallback can fail, which leaves impl_ null; the methods then report failure or
 * return empty results.
 */
#include "platform/services/LeaderboardDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/files/DamagedStore.h"
#include "platform/files/SqliteStore.h"

namespace tr {
namespace fs = std::filesystem;

namespace {

using sqlite::columnText;
using sqlite::Db;
using sqlite::OpenError;
using sqlite::Stmt;

// The session table can hold a single row, because its key must be 1. Scores and achievements have
// one row per pair of keys, which the ON CONFLICT clauses below depend on.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS session(slot INTEGER PRIMARY KEY CHECK(slot = 1), player TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL, "
    "achieved INTEGER NOT NULL, PRIMARY KEY(board, player))",
    "CREATE TABLE IF NOT EXISTS achievements(player TEXT NOT NULL, id TEXT NOT NULL, progress REAL NOT NULL, "
    "PRIMARY KEY(player, id))",
};
constexpr const char* kSelectPlayer = "SELECT player FROM session WHERE slot = 1";
constexpr const char* kRememberPlayer =
    "INSERT INTO session(slot, player) VALUES(1, ?1) ON CONFLICT(slot) DO UPDATE SET player = "
    "excluded.player";
// Only a strictly better score changes the row. Repeating 500 at time 20 after 500 at time 10
// keeps time 10, so the player does not lose a place among equals. The statement succeeds either
// way.
constexpr const char* kUpsertScore =
    "INSERT INTO scores(board, player, value, achieved) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(board, player) DO UPDATE SET value = excluded.value, achieved = excluded.achieved "
    "WHERE excluded.value > scores.value";
// The later sort keys settle ties, which makes the order repeatable. The rank query below spells
// out the same order, so the two have to change together.
constexpr const char* kSelectTop =
    "SELECT player, value FROM scores WHERE board = ?1 ORDER BY value DESC, achieved ASC, player ASC LIMIT "
    "?2";
constexpr const char* kSelectOwn = "SELECT value, achieved FROM scores WHERE board = ?1 AND player = ?2";
// Ahead of the player: better scores, and equal ones that were reached earlier (or by a name
// that sorts first, at the same moment), the order of the top list.
constexpr const char* kSelectRank =
    "SELECT count(*) + 1 FROM scores WHERE board = ?1 AND (value > ?2 OR (value = ?2 AND "
    "(achieved < ?3 OR (achieved = ?3 AND player < ?4))))";
constexpr const char* kSelectBoards = "SELECT DISTINCT board FROM scores ORDER BY board";
constexpr const char* kSelectLatest = "SELECT board, achieved FROM scores WHERE player = ?1";
// Progress never goes down: reporting 40 after 60 succeeds and leaves 60.
constexpr const char* kUpsertProgress =
    "INSERT INTO achievements(player, id, progress) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(player, id) DO UPDATE SET progress = excluded.progress WHERE excluded.progress > "
    "achievements.progress";
constexpr const char* kSelectProgress = "SELECT id, progress FROM achievements WHERE player = ?1 ORDER BY id";

}  // namespace

// Holds the connection and the helpers that turn SQLite result codes into log lines. Statements
// come from db and must be gone before it closes, which is why the methods keep them as locals.
struct LeaderboardDb::Impl {
    std::string name;  // the file, or ":memory:"
    Db db;

    OpenError failure(int rc, std::string_view what) const { return sqlite::failure(db.get(), rc, what); }

    // Creates missing tables, then compiles each query once as a test; the compiled statements are
    // thrown away and made anew for each use.
    bool open(OpenError& error) {
        if (!sqlite::openChecked(name, db, error)) return false;
        for (const char* sql : kSchema)
            if (!sqlite::runOnce(db.get(), sql, error)) return false;
        // Every statement compiles against the tables as found: a file whose tables have other
        // columns fails here, at open, rather than on the first score.
        for (const char* sql :
             {kSelectPlayer, kRememberPlayer, kUpsertScore, kSelectTop, kSelectOwn, kSelectRank,
              kSelectBoards, kSelectLatest, kUpsertProgress, kSelectProgress}) {
            Stmt stmt;
            if (!prepare(sql, stmt, error)) return false;
        }
        return true;
    }

    bool prepare(const char* sql, Stmt& stmt, OpenError& error) const {
        return sqlite::prepare(db.get(), sql, stmt, error);
    }

    // A statement for one use, its failure logged with `what`.
    Stmt statement(const char* sql, std::string_view what) const {
        OpenError error;
        Stmt stmt;
        // On failure the caller receives an empty statement and has to test it before binding.
        if (!prepare(sql, stmt, error))
            Log::error("games: cannot " + std::string(what) + ": " + error.message);
        return stmt;
    }

    bool bindText(sqlite3_stmt* stmt, int index, const std::string& text) const {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the
        // statement is stepped. The length is passed explicitly, so no terminator is relied on.
        return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
               SQLITE_OK;
    }

    // Steps a write to its end; false (and logged) when it did not commit.
    bool finish(sqlite3_stmt* stmt, bool bound, std::string_view what) const {
        // Callers chain their bindings with && and pass the result in. The chain stops at the
        // first failure, so the connection's message still describes that one.
        if (!bound) {
            Log::error("games: cannot " + std::string(what) + ": " + sqlite3_errmsg(db.get()));
            return false;
        }
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            Log::error("games: cannot " + std::string(what) + " in " + name + ": " +
                       sqlite3_errmsg(db.get()));
            return false;
        }
        return true;
    }

    // Ends a read; false (and logged) when it stopped on an error rather than at the end.
    bool endRead(int rc, std::string_view what) const {
        if (rc == SQLITE_DONE) return true;
        Log::error("games: cannot " + std::string(what) + " from " + name + ": " + sqlite3_errmsg(db.get()));
        return false;
    }
};

namespace {

std::unique_ptr<LeaderboardDb::Impl> tryOpen(const std::string& name, OpenError& error) {
    auto impl = std::make_unique<LeaderboardDb::Impl>();
    impl->name = name;
    if (impl->open(error)) return impl;
    // Leaving here destroys impl and with it the connection, which has to happen before the caller
    // can move the file.
    return nullptr;
}

// The last resort: the data lives as long as the returned object. The result is null if even this
// database cannot be opened.
std::unique_ptr<LeaderboardDb::Impl> scoresInMemory(const std::string& why) {
    Log::error("games: " + why + "; keeping sign-in and scores in memory for this run");
    OpenError error;
    auto impl = tryOpen(":memory:", error);
    if (!impl) Log::error("games: cannot even keep scores in memory: " + error.message);
    return impl;
}

std::unique_ptr<LeaderboardDb::Impl> openScoresOrRecover(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return scoresInMemory("cannot create folder " + folder.string() + ": " + ec.message());

    fs::path file = folder / kLeaderboardsFileName;
    OpenError error;
    if (auto impl = tryOpen(file.string(), error)) return impl;
    // Only a damaged file may be moved away. After any other failure the file stays untouched and
    // this run works in memory, so the stored scores are not replaced by an empty database.
    if (!error.damaged) return scoresInMemory("cannot open " + file.string() + " (" + error.message + ")");

    std::optional<fs::path> aside =
        moveDamagedAside(file, "games");  // the failed connection is already closed
    if (!aside)
        return scoresInMemory(file.string() + " is damaged (" + error.message + ") and stays where it is");
    Log::error("games: " + file.string() + " is damaged (" + error.message + "); moved aside to " +
               aside->string() + ", starting a fresh one");
    // The old file has been moved, so this second attempt creates a new one with empty tables.
    if (auto impl = tryOpen(file.string(), error)) return impl;
    return scoresInMemory("cannot create a fresh " + file.string() + " (" + error.message + ")");
}

}  // namespace

LeaderboardDb::LeaderboardDb(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LeaderboardDb::~LeaderboardDb() = default;

std::unique_ptr<LeaderboardDb> LeaderboardDb::open(const fs::path& folder) {
    std::unique_ptr<Impl> impl;
    try {
        impl = openScoresOrRecover(folder);
    } catch (const std::exception& e) {
        // An exception, from a path operation for example, is treated like a failed open, so it
        // does not reach the caller from the attempt above.
        impl = scoresInMemory(std::string("cannot open the leaderboards: ") + e.what());
    }
    return std::unique_ptr<LeaderboardDb>(new LeaderboardDb(std::move(impl)));
}

bool LeaderboardDb::persistent() const {
    // False both for the in-memory fallback and when there is no database at all.
    return impl_ && impl_->name != ":memory:";
}

std::optional<std::string> LeaderboardDb::signedInPlayer() {
    if (!impl_) return std::nullopt;
    Stmt stmt = impl_->statement(kSelectPlayer, "read the signed-in player");
    if (!stmt) return std::nullopt;
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        std::string name = columnText(stmt.get(), 0);
        // A stored empty name counts as nobody being signed in.
        if (!name.empty()) return name;
        return std::nullopt;
    }
    impl_->endRead(rc, "read the signed-in player");
    return std::nullopt;
}

bool LeaderboardDb::rememberPlayer(const std::string& name) {
    if (!impl_) return false;
    Stmt stmt = impl_->statement(kRememberPlayer, "remember the player");
    // The && keeps the binding from being evaluated on an empty statement.
    return stmt && impl_->finish(stmt.get(), impl_->bindText(stmt.get(), 1, name), "remember the player");
}

bool LeaderboardDb::reportScore(const std::string& player, const std::string& board, std::int64_t value,
                                std::int64_t when) {
    if (!impl_) return false;
    Stmt stmt = impl_->statement(kUpsertScore, "store a score");
    if (!stmt) return false;
    bool bound = impl_->bindText(stmt.get(), 1, board) && impl_->bindText(stmt.get(), 2, player) &&
                 sqlite3_bind_int64(stmt.get(), 3, value) == SQLITE_OK &&
                 sqlite3_bind_int64(stmt.get(), 4, when) == SQLITE_OK;
    // True means the statement ran, not that the score was an improvement: a lower score is
    // ignored and still reports success.
    return impl_->finish(stmt.get(), bound, "store a score on '" + board + "'");
}

bool LeaderboardDb::loadScores(const std::optional<std::string>& player, LeaderboardQuery& query) {
    // Earlier results are cleared first, so a failed call leaves no entries from a previous one. A
    // failure part way through the list can still leave the rows read so far.
    query.top.clear();
    query.localUserScore.reset();
    if (!impl_) return false;
    const std::string what = "read board '" + query.boardId + "'";
    Stmt top = impl_->statement(kSelectTop, what);
    // SQLite takes a negative LIMIT as no limit, so counts below zero are turned into 0, which
    // returns no rows.
    if (!top || !impl_->bindText(top.get(), 1, query.boardId) ||
        sqlite3_bind_int(top.get(), 2, query.count > 0 ? query.count : 0) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(top.get())) == SQLITE_ROW) {
        // The rank is the row's position, taken from the size before the entry is added: the first
        // row gets 0 + 1 = 1.
        query.top.push_back(
            {columnText(top.get(), 0), sqlite3_column_int64(top.get(), 1), int(query.top.size()) + 1});
    }
    if (!impl_->endRead(rc, what)) return false;
    // Without a signed-in player the top list is the whole answer.
    if (!player) return true;

    Stmt own = impl_->statement(kSelectOwn, what);
    if (!own || !impl_->bindText(own.get(), 1, query.boardId) || !impl_->bindText(own.get(), 2, *player))
        return false;
    rc = sqlite3_step(own.get());
    // Reaching the end without a row means the player has no score on this board. That is a
    // success, with localUserScore left empty.
    if (rc != SQLITE_ROW) return impl_->endRead(rc, what);
    std::int64_t value = sqlite3_column_int64(own.get(), 0);
    std::int64_t achieved = sqlite3_column_int64(own.get(), 1);

    // Ranks over the whole board, so a player outside the requested top entries gets a place too.
    // With A at 900, B at 700 since time 5 and C at 700 since time 8, two are ahead of C, so C is
    // 3.
    Stmt rank = impl_->statement(kSelectRank, what);
    if (!rank || !impl_->bindText(rank.get(), 1, query.boardId) ||
        sqlite3_bind_int64(rank.get(), 2, value) != SQLITE_OK ||
        sqlite3_bind_int64(rank.get(), 3, achieved) != SQLITE_OK || !impl_->bindText(rank.get(), 4, *player))
        return false;
    rc = sqlite3_step(rank.get());
    // A count yields one row even for an empty board, so anything else is a failure.
    if (rc != SQLITE_ROW) {
        impl_->endRead(rc, what);
        return false;
    }
    query.localUserScore = LeaderboardEntry{*player, value, int(sqlite3_column_int(rank.get(), 0))};
    return true;
}

std::vector<std::string> LeaderboardDb::boards() {
    std::vector<std::string> out;
    if (!impl_) return out;
    Stmt stmt = impl_->statement(kSelectBoards, "list the boards");
    if (!stmt) return out;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        out.push_back(columnText(stmt.get(), 0));
    // An error here is only logged; the caller gets the boards read up to that point.
    impl_->endRead(rc, "list the boards");
    return out;
}

std::optional<std::string> LeaderboardDb::latestBoard(const std::string& player,
                                                      const std::vector<std::string>& boards) {
    if (!impl_) return std::nullopt;
    Stmt stmt = impl_->statement(kSelectLatest, "find the latest board");
    if (!stmt || !impl_->bindText(stmt.get(), 1, player)) return std::nullopt;
    std::optional<std::string> best;
    std::int64_t bestWhen = 0;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string board = columnText(stmt.get(), 0);
        std::int64_t when = sqlite3_column_int64(stmt.get(), 1);
        bool offered = std::find(boards.begin(), boards.end(), board) != boards.end();
        // Boards that are not offered are passed over even if they are newer: with A at 100, B at
        // 300 and C at 500, offering A and B gives B. Testing for an empty best first lets a time
        // of 0 or less win when it is the only candidate.
        if (offered && (!best || when > bestWhen)) best = board, bestWhen = when;
    }
    impl_->endRead(rc, "find the latest board");
    return best;
}

bool LeaderboardDb::reportProgress(const std::string& player, const std::string& achievementId,
                                   double progress) {
    if (!impl_) return false;
    Stmt stmt = impl_->statement(kUpsertProgress, "store achievement progress");
    if (!stmt) return false;
    bool bound = impl_->bindText(stmt.get(), 1, player) && impl_->bindText(stmt.get(), 2, achievementId) &&
                 sqlite3_bind_double(stmt.get(), 3, progress) == SQLITE_OK;
    // The value is stored as given, so keeping it within 0 to 100 is up to the caller.
    return impl_->finish(stmt.get(), bound, "store progress of '" + achievementId + "'");
}

std::vector<AchievementProgress> LeaderboardDb::achievements(const std::string& player) {
    std::vector<AchievementProgress> out;
    if (!impl_) return out;
    Stmt stmt = impl_->statement(kSelectProgress, "read achievements");
    if (!stmt || !impl_->bindText(stmt.get(), 1, player)) return out;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        out.push_back({columnText(stmt.get(), 0), sqlite3_column_double(stmt.get(), 1)});
    // As with the boards, a read that breaks off is logged and the entries found so far are
    // returned, so an empty or short list does not prove that there is no more progress.
    impl_->endRead(rc, "read achievements");
    return out;
}

}  // namespace tr
