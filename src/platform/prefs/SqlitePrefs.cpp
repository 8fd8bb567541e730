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
#include "platform/prefs/PrefsWriter.h"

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

class SqlitePrefs final : public Prefs {
  public:
    explicit SqlitePrefs(fs::path file) : file_(std::move(file)) {}

    // Opens or creates the store and reads it; on failure says why and whether the file itself is
    // at fault. From then on the writer owns the connection.
    bool open(OpenError& error);

    int getInt(const std::string& key, int def) override { return cache_.getInt(key, def); }
    float getFloat(const std::string& key, float def) override { return cache_.getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def) override {
        return cache_.getString(key, def);
    }
    bool hasKey(const std::string& key) override { return cache_.hasKey(key); }

    void setInt(const std::string& key, int value) override {
        cache_.setInt(key, value);
        writer_->push({PrefsChange::Kind::Set, key, "int", value});
    }
    void setFloat(const std::string& key, float value) override {
        cache_.setFloat(key, value);
        writer_->push({PrefsChange::Kind::Set, key, "float", double(value)});
    }
    void setString(const std::string& key, const std::string& value) override {
        cache_.setString(key, value);
        writer_->push({PrefsChange::Kind::Set, key, "string", value});
    }
    void deleteKey(const std::string& key) override {
        cache_.deleteKey(key);
        writer_->push({PrefsChange::Kind::Delete, key, nullptr, 0});
    }
    void deleteAll() override {
        cache_.deleteAll();
        writer_->push({PrefsChange::Kind::DeleteAll, {}, nullptr, 0});
    }
    // The writer commits each change as soon as it can; nothing is left to ask for.
    void save() override {}
    bool waitUntilStored(std::chrono::milliseconds limit) override { return writer_->waitUntilStored(limit); }

  private:
    bool load(sqlite3* db, OpenError& error);
    void loadRow(const std::string& key, const std::string& type, sqlite3_stmt* stmt);

    fs::path file_;
    MemoryPrefs cache_;
    std::unique_ptr<PrefsWriter> writer_;
};

bool SqlitePrefs::open(OpenError& error) {
    Db db;
    if (!sqlite::openChecked(file_.string(), db, error, sqlite::Journal::Wal) ||
        !sqlite::runOnce(db.get(), kCreateTable, error) || !load(db.get(), error))
        return false;
    writer_ = std::make_unique<PrefsWriter>(file_, std::move(db));
    return true;
}

bool SqlitePrefs::load(sqlite3* db, OpenError& error) {
    Stmt select;
    if (!sqlite::prepare(db, kSelectAll, select, error)) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        loadRow(columnText(select.get(), 0), columnText(select.get(), 1), select.get());
    }
    if (rc != SQLITE_DONE) {
        error = sqlite::failure(db, rc, kSelectAll);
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
