#include "platform/prefs/SqlitePrefs.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/files/DamagedStore.h"
#include "platform/files/SqliteStore.h"
#include "platform/prefs/MemoryPrefs.h"

namespace tr {
namespace fs = std::filesystem;

namespace {

using sqlite::columnText;
using sqlite::Db;
using sqlite::OpenError;
using sqlite::Stmt;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

class SqlitePrefs final : public Prefs {
  public:
    explicit SqlitePrefs(fs::path file) : file_(std::move(file)) {}

    // Opens or creates the store; on failure says why and whether the file itself is at fault.
    bool open(OpenError& error);

    int getInt(const std::string& key, int def) override { return cache_.getInt(key, def); }
    float getFloat(const std::string& key, float def) override { return cache_.getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def) override {
        return cache_.getString(key, def);
    }
    bool hasKey(const std::string& key) override { return cache_.hasKey(key); }

    void setInt(const std::string& key, int value) override {
        cache_.setInt(key, value);
        store(key, "int", [&](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 3, value); });
    }
    void setFloat(const std::string& key, float value) override {
        cache_.setFloat(key, value);
        store(key, "float", [&](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 3, double(value)); });
    }
    void setString(const std::string& key, const std::string& value) override {
        cache_.setString(key, value);
        store(key, "string", [&](sqlite3_stmt* stmt) {
            return sqlite3_bind_text64(stmt, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        });
    }
    void deleteKey(const std::string& key) override {
        cache_.deleteKey(key);
        if (bindKey(deleteKey_.get(), key, nullptr)) run(deleteKey_.get(), SQLITE_OK, "delete '" + key + "'");
    }
    void deleteAll() override {
        cache_.deleteAll();
        run(deleteAll_.get(), SQLITE_OK, "delete every entry");
    }
    // Each write was committed when it was made.
    void save() override {}

  private:
    OpenError failure(int rc, std::string_view what) const { return sqlite::failure(db_.get(), rc, what); }
    bool prepare(const char* sql, Stmt& stmt, OpenError& error) {
        return sqlite::prepare(db_.get(), sql, stmt, error);
    }
    bool load(OpenError& error);
    void loadRow(const std::string& key, const std::string& type, sqlite3_stmt* stmt);
    template <typename BindValue>
    void store(const std::string& key, const char* type, BindValue bindValue);
    bool bindKey(sqlite3_stmt* stmt, const std::string& key, const char* type);
    // WHAT names the change in the log when it cannot be committed.
    void run(sqlite3_stmt* stmt, int bindResult, const std::string& what);

    fs::path file_;
    Db db_;
    Stmt upsert_;
    Stmt deleteKey_;
    Stmt deleteAll_;
    MemoryPrefs cache_;
};

bool SqlitePrefs::open(OpenError& error) {
    return sqlite::openChecked(file_.string(), db_, error) &&
           sqlite::runOnce(db_.get(), kCreateTable, error) && prepare(kUpsert, upsert_, error) &&
           prepare(kDeleteKey, deleteKey_, error) && prepare(kDeleteAll, deleteAll_, error) && load(error);
}

bool SqlitePrefs::load(OpenError& error) {
    Stmt select;
    if (!prepare(kSelectAll, select, error)) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        loadRow(columnText(select.get(), 0), columnText(select.get(), 1), select.get());
    }
    if (rc != SQLITE_DONE) {
        error = failure(rc, kSelectAll);
        return false;
    }
    return true;
}

// A row we cannot read is skipped but stays in the file: a later write of the key replaces it.
void SqlitePrefs::loadRow(const std::string& key, const std::string& type, sqlite3_stmt* stmt) {
    int storage = sqlite3_column_type(stmt, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            cache_.setInt(key, int(value));
            return;
        }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        cache_.setFloat(key, float(sqlite3_column_double(stmt, 2)));
        return;
    } else if (type == "float" && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        cache_.setFloat(key, std::numeric_limits<float>::quiet_NaN());
        return;
    } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        cache_.setString(key, columnText(stmt, 2));
        return;
    }
    Log::warning("prefs: " + file_.string() + ": skipping unreadable entry '" + key + "' of type '" + type +
                 "'");
}

template <typename BindValue>
void SqlitePrefs::store(const std::string& key, const char* type, BindValue bindValue) {
    sqlite3_stmt* stmt = upsert_.get();
    if (bindKey(stmt, key, type)) run(stmt, bindValue(stmt), "store '" + key + "'");
}

bool SqlitePrefs::bindKey(sqlite3_stmt* stmt, const std::string& key, const char* type) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && type) rc = sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) {
        Log::error("prefs: cannot write '" + key + "' to " + file_.string() + ": " + sqlite3_errstr(rc));
        return false;
    }
    return true;
}

void SqlitePrefs::run(sqlite3_stmt* stmt, int bindResult, const std::string& what) {
    int rc = bindResult == SQLITE_OK ? sqlite3_step(stmt) : bindResult;
    if (rc != SQLITE_DONE) {
        std::string reason = bindResult == SQLITE_OK ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
        Log::error("prefs: cannot " + what + " in " + file_.string() + ": " + reason +
                   " (the change holds in memory for this run)");
    }
    sqlite3_reset(stmt);
}

std::unique_ptr<Prefs> inMemory(const std::string& why) {
    Log::error("prefs: " + why + "; keeping values in memory for this run");
    return std::make_unique<MemoryPrefs>();
}

std::unique_ptr<Prefs> openOrRecover(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return inMemory("cannot create folder " + folder.string() + ": " + ec.message());

    fs::path file = folder / kPrefsFileName;
    OpenError error;
    auto prefs = std::make_unique<SqlitePrefs>(file);
    if (prefs->open(error)) return prefs;
    if (!error.damaged) return inMemory("cannot open " + file.string() + " (" + error.message + ")");

    prefs.reset();  // closes the damaged file before it is renamed
    std::optional<fs::path> aside = moveDamagedAside(file, "prefs");
    if (!aside) return inMemory(file.string() + " is damaged (" + error.message + ") and stays where it is");
    Log::error("prefs: " + file.string() + " is damaged (" + error.message + "); moved aside to " +
               aside->string() + ", starting a fresh store");

    prefs = std::make_unique<SqlitePrefs>(file);
    if (prefs->open(error)) return prefs;
    return inMemory("cannot create a fresh " + file.string() + " (" + error.message + ")");
}

}  // namespace

std::unique_ptr<Prefs> openSqlitePrefs(const fs::path& folder) {
    try {
        return openOrRecover(folder);
    } catch (const std::exception& e) {
        return inMemory(std::string("cannot open the store: ") + e.what());
    }
}

}  // namespace tr
