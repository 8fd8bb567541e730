/*
 * Moves preference changes from a locked queue into SQLite on one thread, a transaction at a time.
 * push() adds to queue_ and wakes run(), which takes all that is queued and hands it to commit()
 * with the lock released, so callers can go on pushing during disk work. A passing failure puts
 * the batch back and retries after a pause; any other outcome counts it in done_, which
 * waitUntilStored() compares with pushed_. The connection and its statements are used by the
 * thread alone once it runs.
 */
#include "platform/prefs/PrefsWriter.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"

namespace tr {
namespace {

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// IMMEDIATE: a busy store answers at the start, not halfway through the batch.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// The pause doubles while the store stays busy: 20, 40, 80, 160, 320, 640, then 1000 ms from there
// on.
constexpr auto kFirstRetry = std::chrono::milliseconds(20);
constexpr auto kLongestRetry = std::chrono::milliseconds(1000);

// Failures that pass: another process holds the file, or the disk is full for the moment.
bool passing(int rc) {
    // The low byte is the primary result code, so extended codes match too: SQLITE_BUSY_SNAPSHOT
    // is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

// Reset right after the step, so the statement does not stay active and can run again. The step's
// own result is the one returned.
int stepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

PrefsWriter::PrefsWriter(std::filesystem::path file, sqlite::Db db)
    : file_(std::move(file)), db_(std::move(db)), thread_([this] { run(); }) {}

// The wait must come before stopping_ is set, since from then on run() leaves after a passing
// failure instead of retrying. The join keeps the statements and the connection alive until the
// thread is done with them.
PrefsWriter::~PrefsWriter() {
    waitUntilStored(kShutdownWait);
    size_t lost = 0;
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        lost = queue_.size();
    }
    wake_.notify_all();
    thread_.join();
    if (lost > 0)
        Log::error("prefs: " + std::to_string(lost) + " change(s) could not be stored in " + file_.string() +
                   " before closing: the store stayed busy");
}

// Runs on the writer's thread. After a failure usable_ stays false, and run() then discards
// changes instead of letting them pile up.
bool PrefsWriter::prepare() {
    // Short: a busy store is retried here with growing pauses, never by blocking for long.
    sqlite3_busy_timeout(db_.get(), 100);
    sqlite::OpenError error;
    usable_ = sqlite::prepare(db_.get(), kUpsert, upsert_, error) &&
              sqlite::prepare(db_.get(), kDeleteKey, deleteKey_, error) &&
              sqlite::prepare(db_.get(), kDeleteAll, deleteAll_, error) &&
              sqlite::prepare(db_.get(), kBegin, begin_, error) &&
              sqlite::prepare(db_.get(), kCommit, commit_, error) &&
              sqlite::prepare(db_.get(), kRollback, rollback_, error);
    if (!usable_)
        Log::error("prefs: cannot write to " + file_.string() + " (" + error.message +
                   "); changes hold in memory for this run");
    return usable_;
}

void PrefsWriter::push(PrefsChange change) {
    {
        std::lock_guard guard(mutex_);
        queue_.push_back(std::move(change));
        // Counted under the same lock as the insertion, so pushed_ and the queue agree.
        ++pushed_;
    }
    wake_.notify_all();
}

bool PrefsWriter::waitUntilStored(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The target is fixed on entry, so later pushes do not prolong the wait: with pushed_ at 5 and
    // done_ at 3 it ends when done_ reaches 5, even if a sixth change has come in. This works
    // because changes are finished in order.
    std::uint64_t target = pushed_;
    return stored_.wait_for(lock, limit, [&] { return done_ >= target; });
}

int PrefsWriter::apply(const PrefsChange& change) {
    sqlite3_stmt* stmt = change.kind == PrefsChange::Kind::Set      ? upsert_.get()
                         : change.kind == PrefsChange::Kind::Delete ? deleteKey_.get()
                                                                    : deleteAll_.get();
    // The statements are reused, so bindings of the change before are cleared first.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int rc = SQLITE_OK;
    if (change.kind != PrefsChange::Kind::DeleteAll)
        rc =
            sqlite3_bind_text64(stmt, 1, change.key.data(), change.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && change.kind == PrefsChange::Kind::Set) {
        // SQLITE_STATIC makes no copy: the type text must stay valid until the statement has run,
        // which string literals do.
        rc = sqlite3_bind_text(stmt, 2, change.type, -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) {
            if (const int* i = std::get_if<int>(&change.value))
                rc = sqlite3_bind_int(stmt, 3, *i);
            else if (const double* d = std::get_if<double>(&change.value))
                rc = sqlite3_bind_double(stmt, 3, *d);
            else if (const std::string* s = std::get_if<std::string>(&change.value))
                rc = sqlite3_bind_text64(stmt, 3, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
    return rc == SQLITE_OK ? stepOnce(stmt) : rc;
}

// Stops at the first change that fails and puts its key in `why`, so a batch is stored whole or
// not at all.
int PrefsWriter::commit(const std::deque<PrefsChange>& batch, std::string& why) {
    int rc = stepOnce(begin_.get());
    for (size_t i = 0; rc == SQLITE_OK && i < batch.size(); ++i) {
        rc = apply(batch[i]);
        if (rc != SQLITE_OK) why = "'" + batch[i].key + "': ";
    }
    if (rc == SQLITE_OK) rc = stepOnce(commit_.get());
    if (rc != SQLITE_OK) {
        // Read before the rollback, which would overwrite the connection's message.
        why += sqlite3_errmsg(db_.get());
        // Autocommit is on when BEGIN failed or SQLite has already rolled back by itself; there is
        // no transaction to end then.
        if (!sqlite3_get_autocommit(db_.get())) stepOnce(rollback_.get());
    }
    return rc;
}

// Holds the lock except during commit() and while it waits.
void PrefsWriter::run() {
    prepare();
    std::deque<PrefsChange> batch;
    auto retry = kFirstRetry;
    bool waiting = false;  // the last attempt failed for a passing reason
    std::unique_lock lock(mutex_);
    for (;;) {
        // An empty queue is the normal way out after a stop. The plain wait needs no condition, as
        // the loop checks everything again after each wake-up, spurious ones included.
        if (queue_.empty() && batch.empty()) {
            if (stopping_) return;
            wake_.wait(lock);
            continue;
        }
        if (stopping_ && waiting) return;  // closing: what is left was counted as lost
        // Later changes join the batch behind the ones that wait: the order stays as made.
        while (!queue_.empty()) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        std::string why;
        // SQLITE_MISUSE is only a placeholder here: the !usable_ test below settles the batch
        // whatever the code.
        int rc = usable_ ? commit(batch, why) : SQLITE_MISUSE;
        lock.lock();
        // A lasting failure gives up the whole batch: if the second of three changes fails, none
        // is stored and done_ still grows by 3, so waiters are released.
        if (rc == SQLITE_OK || !usable_ || !passing(rc)) {
            if (rc != SQLITE_OK && usable_)
                Log::error("prefs: cannot store " + std::to_string(batch.size()) + " change(s) in " +
                           file_.string() + ": " + why + " (they hold in memory for this run)");
            else if (waiting)
                Log::info("prefs: " + file_.string() + " is free again; the waiting changes are stored");
            done_ += batch.size();
            batch.clear();
            waiting = false;
            retry = kFirstRetry;
            stored_.notify_all();
            continue;
        }
        // Warns once per busy spell, not at each retry.
        if (!waiting)
            Log::warning("prefs: " + file_.string() + " is busy (" + why + "); " +
                         std::to_string(batch.size()) +
                         " change(s) wait in memory and are stored once it is free");
        waiting = true;
        // Put back at the front so that waitUntilStored and shutdown see them as still queued.
        queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
        // The elements were moved from, but still count: left here, they would be committed as
        // changes again.
        batch.clear();
        // Only a stop cuts the pause short; a push wakes the thread, but its change waits for the
        // next attempt.
        wake_.wait_for(lock, retry, [this] { return stopping_; });
        retry = std::min<std::chrono::milliseconds>(retry * 2, kLongestRetry);
    }
}

}  // namespace tr
