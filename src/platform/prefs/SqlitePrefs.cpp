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

// A row we cannot read is skipped but stays in the file: a later write of the key replaces it.
void loadRow(const fs::path& file, MemoryPrefs& into, const std::string& key, const std::string& type,
             sqlite3_stmt* stmt) {
    int storage = sqlite3_column_type(stmt, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            into.setInt(key, int(value));
            return;
        }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        into.setFloat(key, float(sqlite3_column_double(stmt, 2)));
        return;
    } else if (type == "float" && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        into.setFloat(key, std::numeric_limits<float>::quiet_NaN());
        return;
    } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        into.setString(key, columnText(stmt, 2));
        return;
    }
    Log::warning("prefs: " + file.string() + ": skipping unreadable entry '" + key + "' of type '" + type +
                 "'");
}

bool loadRows(sqlite3* db, const fs::path& file, MemoryPrefs& into, OpenError& error) {
    Stmt select;
    if (!sqlite::prepare(db, kSelectAll, select, error)) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        loadRow(file, into, columnText(select.get(), 0), columnText(select.get(), 1), select.get());
    }
    if (rc != SQLITE_DONE) {
        error = sqlite::failure(db, rc, kSelectAll);
        return false;
    }
    return true;
}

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
    fs::path file_;
    MemoryPrefs cache_;
    std::unique_ptr<PrefsWriter> writer_;
};

bool SqlitePrefs::open(OpenError& error) {
    Db db;
    if (!sqlite::openChecked(file_.string(), db, error, sqlite::Journal::Wal) ||
        !sqlite::runOnce(db.get(), kCreateTable, error) || !loadRows(db.get(), file_, cache_, error))
        return false;
    writer_ = std::make_unique<PrefsWriter>(file_, std::move(db));
    return true;
}

std::unique_ptr<Prefs> inMemory(const std::string& why) {
    Log::error("prefs: " + why + "; keeping values in memory for this run");
    return std::make_unique<MemoryPrefs>();
}

// `file` as an SQLite URI for reading only. `immutable` also skips the locks and the shared-memory
// file, which a folder we may not write cannot hold.
std::string readOnlyUri(const fs::path& file, bool immutable) {
    std::string uri = "file:";
    for (char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(unsigned char)c >> 4];
            uri += kHex[(unsigned char)c & 15];
        } else {
            uri += c;
        }
    }
    return uri + (immutable ? "?immutable=1" : "?mode=ro");
}

// The values of a store we may read but not write (a read-only folder or file, or a damaged one), or
// nothing when they cannot even be read. The file stays as it is; `journalsToo` false reads the
// file alone, as a damaged store's journals are not to be trusted.
std::unique_ptr<MemoryPrefs> readOnlyValues(const fs::path& file, bool journalsToo = true) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return nullptr;
    for (bool immutable : {false, true}) {
        if (!immutable && !journalsToo) continue;
        sqlite::useSmallPageCaches();
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(readOnlyUri(file, immutable).c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) continue;
        auto values = std::make_unique<MemoryPrefs>();
        OpenError error;
        if (loadRows(db.get(), file, *values, error)) return values;
    }
    return nullptr;
}

std::unique_ptr<Prefs> openOrRecover(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return inMemory("cannot create folder " + folder.string() + ": " + ec.message());

    fs::path file = folder / kPrefsFileName;
    OpenError error;
    auto prefs = std::make_unique<SqlitePrefs>(file);
    if (prefs->open(error)) return prefs;
    if (!error.damaged) {
        // Not writable is not lost: the stored choices still count for this run.
        if (std::unique_ptr<MemoryPrefs> values = readOnlyValues(file)) {
            Log::error("prefs: cannot write " + file.string() + " (" + error.message +
                       "); its stored values are read, and changes last for this run only");
            return values;
        }
        return inMemory("cannot open " + file.string() + " (" + error.message + ")");
    }

    prefs.reset();  // closes the damaged file before it is renamed
    // Damage seldom reaches every row: what can still be read starts the fresh store.
    std::unique_ptr<MemoryPrefs> salvaged = readOnlyValues(file, false);
    size_t kept = salvaged ? salvaged->size() : 0;
    std::optional<fs::path> aside = moveDamagedAside(file, "prefs");
    if (!aside) {
        if (kept == 0)
            return inMemory(file.string() + " is damaged (" + error.message + ") and stays where it is");
        Log::error("prefs: " + file.string() + " is damaged (" + error.message + ") and stays where it is; " +
                   std::to_string(kept) + " value(s) still read from it, changes last for this run only");
        return salvaged;
    }
    Log::error("prefs: " + file.string() + " is damaged (" + error.message + "); moved aside to " +
               aside->string() + ", starting a fresh store" +
               (kept ? " with the " + std::to_string(kept) + " value(s) still readable" : std::string()));

    prefs = std::make_unique<SqlitePrefs>(file);
    if (prefs->open(error)) {
        if (salvaged) salvaged->copyInto(*prefs);
        return prefs;
    }
    if (salvaged) {
        Log::error("prefs: cannot create a fresh " + file.string() + " (" + error.message +
                   "); keeping the values read from the damaged copy in memory for this run");
        return salvaged;
    }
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
