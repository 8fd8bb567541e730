#pragma once
// Commits preference changes to the SQLite store from its own thread, in the order they were made,
// a batch per transaction. A store held by another process (a second copy of the game, a backup
// tool) is retried until it is free, so no caller ever waits for the disk and no change is dropped
// for a busy file. Backend code: the public prefs header never includes this.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "platform/files/SqliteStore.h"

namespace tr {

struct PrefsChange {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;
    const char* type = nullptr;  // "int", "float", "string"
    std::variant<int, double, std::string> value;
};

class PrefsWriter {
  public:
    // Takes the open connection; the thread starts at once.
    PrefsWriter(std::filesystem::path file, sqlite::Db db);
    // Waits a bounded time for what is still queued, then logs what could not be stored.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    void push(PrefsChange change);
    // Waits at most `limit` until every change pushed so far is committed (or given up on).
    bool waitUntilStored(std::chrono::milliseconds limit);

    // How long the last changes get to reach a busy store when the game closes.
    static constexpr std::chrono::seconds kShutdownWait{10};

  private:
    bool prepare();
    void run();
    // One transaction for `batch`: SQLITE_OK, or the failing result (the transaction rolled back).
    int commit(const std::deque<PrefsChange>& batch, std::string& why);
    int apply(const PrefsChange& change);

    std::filesystem::path file_;
    sqlite::Db db_;
    sqlite::Stmt upsert_, deleteKey_, deleteAll_, begin_, commit_, rollback_;
    bool usable_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable stored_;
    std::deque<PrefsChange> queue_;
    std::uint64_t pushed_ = 0;
    std::uint64_t done_ = 0;  // committed or given up on
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace tr
