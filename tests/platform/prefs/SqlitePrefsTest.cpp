// What the file-backed store adds: nothing committed is lost to a kill, a store held by another
// process gets every change once it is free, and a bad file (or a link in its place) is set aside.

#include "platform/prefs/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/files/SqliteStore.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Opens in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error, because the stream iterator starts out equal to its end.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever stood at the path. The string is written by its length, so zero bytes inside
// it reach the file too.
void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Collects the Error lines logged during its lifetime. The sink holds this object's address, so
// the object must stay where it was built. Declared before a store in the same scope, it outlives
// that store and also hears what is logged while the store closes.
class LoggedErrors {
  public:
    LoggedErrors() {
        id_ = Log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines.push_back(line);
        });
    }
    ~LoggedErrors() { Log::removeSink(id_); }
    std::vector<std::string> lines;

  private:
    int id_;
};

class SqlitePrefsTest : public testing::Test {
  protected:
    fs::path file() const { return folder_ / kPrefsFileName; }
    // Looks only at the folder's own entries, and in no particular order, so a test that expects
    // several copies has to sort what it reads.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (name.rfind("prefs.sqlite3.damaged-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    TempDir folder_{"tr-sqlite-prefs"};
};

TEST_F(SqlitePrefsTest, AKilledProcessLosesNothingItSet) {
    // The temporary store is destroyed at the end of this statement, so "gone" is on disk and no
    // SQLite connection is open in the parent when it forks.
    openSqlitePrefs(folder_)->setInt("gone", 1);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must end here, by the kill or by _exit. If it ran on, it would carry out the rest
    // of the test run a second time.
    if (child == 0) {
        auto prefs = openSqlitePrefs(folder_);
        prefs->setInt("coins", 1234);
        prefs->setFloat("volume", 0.75f);
        prefs->setString("name", "Ada");
        prefs->deleteKey("gone");
        // Committed by the writer within moments; the kill comes right after.
        if (!prefs->waitUntilStored(std::chrono::seconds(10))) _exit(4);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write
        // anything more. The _exit below is reached only if the kill itself fails.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An ordinary exit with 3 or 4 stops the test here, before a missing value could be mistaken
    // for lost data.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto prefs = openSqlitePrefs(folder_);
    EXPECT_EQ(prefs->getInt("coins"), 1234);
    EXPECT_EQ(prefs->getFloat("volume"), 0.75f);
    EXPECT_EQ(prefs->getString("name"), "Ada");
    // The key was stored before the fork, so its absence shows that a deletion survives the kill
    // just as a write does.
    EXPECT_FALSE(prefs->hasKey("gone"));
}

// SQLite keeps the table's CREATE text in the file, so renaming a column in place gives a
// well-formed database with the wrong schema.
std::string withRenamedKeyColumn(const fs::path& folder) {
    // The store closes at the end of this statement, so the bytes below are read from a file
    // nobody is still writing.
    openSqlitePrefs(folder)->setInt("coins", 5);
    std::string bytes = slurp(folder / kPrefsFileName);
    const std::string column = "key TEXT PRIMARY KEY";
    size_t at = bytes.find(column);
    EXPECT_NE(at, std::string::npos) << "the file does not hold the expected table";
    // Three bytes replace three bytes, so every offset inside the database page stays valid. A
    // longer or shorter name would shift what follows and damage the file in another way than
    // intended.
    if (at != std::string::npos) bytes.replace(at, 3, "kex");
    return bytes;
}

// The bytes come from a function because a case may have to build a real store in the folder
// first. The caller then writes the result over that store.
struct Damage {
    const char* what;
    std::function<std::string(const fs::path& folder)> bytes;
};

// The length 18 is passed explicitly because the literal holds a zero byte, at which a plain C
// string would end. It counts 15 characters of text, that zero, \x10 and the literal's own
// terminator, which stops far short of SQLite's 100-byte header.
const Damage kDamages[] = {
    {"garbage", [](const fs::path&) { return std::string(4096, '\x5a') + "not a database at all"; }},
    {"wrong schema", withRenamedKeyColumn},
    {"truncated header", [](const fs::path&) { return std::string("SQLite format 3\0\x10", 18); }},
};

TEST_F(SqlitePrefsTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        // Each case needs an empty folder: a copy set aside by the previous one would spoil the
        // count of exactly one below.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::string bad = damage.bytes(folder_);
        spill(file(), bad);

        LoggedErrors errors;
        auto prefs = openSqlitePrefs(folder_);
        ASSERT_NE(prefs, nullptr);
        EXPECT_FALSE(errors.lines.empty());
        // The wrong-schema file did hold coins = 5, so this also shows that rows under an
        // unexpected column name are not carried over.
        EXPECT_FALSE(prefs->hasKey("coins"));
        prefs->setInt("coins", 7);
        // Closes the store, so the value checked next has to come from disk.
        prefs.reset();

        EXPECT_EQ(openSqlitePrefs(folder_)->getInt("coins"), 7) << "the fresh store is not on disk";
        auto aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), bad);
    }
}

// A store whose key index is wrecked while its rows are whole: the integrity check fails, yet every
// value can still be read by a walk of the table.
std::string withWreckedIndex(const fs::path& folder) {
    {
        // The inner scope closes the store before SQLite opens the same file directly and its
        // bytes are copied.
        auto prefs = openSqlitePrefs(folder);
        prefs->setInt("PLAY_PREF_TUTORIAL", 1);
        prefs->setInt("PLAY_PREF_PLAYER_NUMB", 4);
        prefs->setFloat("PLAY_PREF_SOUND", 0.0f);
        prefs->setString("name", "Ada");
    }
    sqlite3* db = nullptr;
    int page = 0, pageSize = 0;
    if (sqlite3_open((folder / kPrefsFileName).c_str(), &db) == SQLITE_OK) {
        // The text primary key makes SQLite build an index of its own, listed in sqlite_master
        // with the page where it begins. Starting from null keeps the finalize below harmless if
        // the prepare fails.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size()) FROM sqlite_master"
                               " WHERE type = 'index' AND tbl_name = 'prefs'",
                               -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            page = sqlite3_column_int(stmt, 0);
            pageSize = sqlite3_column_int(stmt, 1);
        }
        // The statement has to go first, since sqlite3_close refuses to close a connection that
        // still has one.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    std::string bytes = slurp(folder / kPrefsFileName);
    EXPECT_GT(page, 1) << "the store has no index of its keys";
    // Pages are numbered from 1, so page 3 of 4096 bytes covers bytes 8192 to 12287. Page 1 is
    // left alone because it holds the header and the schema, and the size check keeps the fill
    // inside the string.
    if (page > 1 && size_t(page) * pageSize <= bytes.size())
        std::fill_n(bytes.begin() + (page - 1) * pageSize, pageSize, '\xa5');
    return bytes;
}

TEST_F(SqlitePrefsTest, ADamagedFileGivesTheFreshStoreEveryValueStillReadable) {
    const std::string bad = withWreckedIndex(folder_);
    spill(file(), bad);

    LoggedErrors errors;
    {
        auto prefs = openSqlitePrefs(folder_);
        EXPECT_EQ(prefs->getInt("PLAY_PREF_TUTORIAL"), 1);
        EXPECT_EQ(prefs->getInt("PLAY_PREF_PLAYER_NUMB"), 4);
        // The fallback 1.0 differs from the stored 0.0, so a value that was not salvaged cannot
        // pass as one that was.
        EXPECT_EQ(prefs->getFloat("PLAY_PREF_SOUND", 1.0f), 0.0f);
        EXPECT_EQ(prefs->getString("name"), "Ada");
        prefs->setInt("PLAY_PREF_TIME", 30);
    }
    // One line in all, and its count of 4 matches the four values set by withWreckedIndex.
    // PLAY_PREF_TIME is set only after the store has opened and is not among them.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("with the 4 value(s) still readable"), std::string::npos) << errors.lines[0];
    auto aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(slurp(aside[0]), bad) << "the damaged copy is kept as it was";

    // Cleared so that the second opening is judged on its own lines only.
    errors.lines.clear();
    auto reopened = openSqlitePrefs(folder_);
    EXPECT_TRUE(errors.lines.empty()) << "the fresh store is healthy";
    EXPECT_EQ(reopened->getInt("PLAY_PREF_PLAYER_NUMB"), 4) << "the salvaged values are on disk";
    EXPECT_EQ(reopened->getString("name"), "Ada");
    EXPECT_EQ(reopened->getInt("PLAY_PREF_TIME"), 30);
}

TEST_F(SqlitePrefsTest, ASecondDamageNeverOverwritesTheFirstCopy) {
    spill(file(), "first damaged file, long enough to be taken for a database header........");
    openSqlitePrefs(folder_);
    // Overwrites the fresh store that the opening above left at this path, so the next opening
    // meets a second damaged file while the first copy is still in the folder.
    spill(file(), "second damaged file, also long enough to be taken for a database header...");
    openSqlitePrefs(folder_);

    std::vector<std::string> contents;
    for (auto& path : damagedFiles())
        contents.push_back(slurp(path));
    // Directory order is unspecified. Sorting puts "first" before "second", so each copy can be
    // checked by position.
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0].rfind("first", 0), 0u);
    EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

TEST_F(SqlitePrefsTest, AnUnusableFolderFallsBackToMemoryWithALoggedError) {
    // A regular file in place of the folder defeats every user, root included, which taking away
    // permissions would not.
    fs::path notAFolder = folder_ / "plain-file";
    spill(notAFolder, "x");

    LoggedErrors errors;
    auto prefs = openSqlitePrefs(notAFolder);
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(errors.lines.empty());
    prefs->setString("name", "Ada");
    EXPECT_EQ(prefs->getString("name"), "Ada");
    EXPECT_EQ(slurp(notAFolder), "x");
}

// What the player chose stays in force in a data folder we may read but not write: the run reads the
// stored values, keeps its changes in memory and leaves the file as it was. Root writes anywhere, so
// it looks at the folder as an ordinary user would.
TEST_F(SqlitePrefsTest, AReadOnlyFolderStillGivesItsStoredValuesAndKeepsTheFile) {
    {
        auto prefs = openSqlitePrefs(folder_);
        prefs->setInt("PLAY_PREF_TUTORIAL", 1);
        prefs->setFloat("PLAY_PREF_SOUND", 0.0f);
        prefs->setString("name", "Ada");
    }
    const std::string before = slurp(file());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Without write permission nothing can be created, renamed or removed in the folder, journal
    // files included. The execute bits stay because opening a file inside needs them.
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);

    // A separate process is needed because giving up root cannot be undone, and the parent still
    // has to restore the permissions afterwards.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group changes first: once the user id is given up, the process may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        LoggedErrors errors;
        auto prefs = openSqlitePrefs(folder_);
        // Failed expectations in the child would not reach the parent's test result, so each check
        // reports through its own exit code. Every fallback differs from the value expected, so a
        // default cannot pass as a stored value.
        if (prefs->getInt("PLAY_PREF_TUTORIAL", 0) != 1) _exit(1);
        if (prefs->getFloat("PLAY_PREF_SOUND", 1.0f) != 0.0f) _exit(2);
        if (prefs->getString("name", "") != "Ada") _exit(3);
        prefs->setInt("PLAY_PREF_PLAYER_NUMB", 4);
        if (prefs->getInt("PLAY_PREF_PLAYER_NUMB", 2) != 4) _exit(4);
        if (errors.lines.size() != 1 || errors.lines[0].find("cannot write") == std::string::npos) _exit(5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Restored before the child's result is judged, so a failing check does not leave behind a
    // folder that cannot be emptied.
    fs::permissions(folder_.path(), fs::perms::owner_all);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1-3: a stored value was not read, 4: a change was not kept, "
                                         "5: not one logged error naming the cause, 10: no ordinary user";
    EXPECT_EQ(slurp(file()), before);
    EXPECT_TRUE(damagedFiles().empty());
    // The child set 4. Getting the fallback 2 shows that its change never reached the file.
    EXPECT_EQ(openSqlitePrefs(folder_)->getInt("PLAY_PREF_PLAYER_NUMB", 2), 2)
        << "the run's change stayed in memory";
}

TEST_F(SqlitePrefsTest, AHealthyFileOpensWithoutErrorsOrCopies) {
    openSqlitePrefs(folder_)->setInt("coins", 3);
    LoggedErrors errors;
    EXPECT_EQ(openSqlitePrefs(folder_)->getInt("coins"), 3);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_TRUE(damagedFiles().empty());
}

// Connections take no up-front block of cache pages: a store far larger than such a block (some
// hundred pages) is read back whole, through pages allocated as they are read.
TEST_F(SqlitePrefsTest, AStoreOfManyPagesReadsBackWhole) {
    constexpr int kKeys = 300;
    // value(27) is a thousand letters 'b' followed by "27". The number at the end tells apart
    // values that share a letter, such as 1 and 27, so a mixed-up row is noticed.
    auto value = [](int i) { return std::string(1000, char('a' + i % 26)) + std::to_string(i); };
    {
        auto prefs = openSqlitePrefs(folder_);
        for (int i = 0; i < kKeys; ++i)
            prefs->setString("KEY_" + std::to_string(i), value(i));
        prefs->save();
        ASSERT_TRUE(prefs->waitUntilStored(std::chrono::seconds(10)));
    }
    // Guards the premise of the test: at 409,600 bytes or less the store would not be larger than
    // the block in question.
    EXPECT_GT(fs::file_size(file()), 100u * 4096u);
    auto reopened = openSqlitePrefs(folder_);
    for (int i = 0; i < kKeys; ++i)
        ASSERT_EQ(reopened->getString("KEY_" + std::to_string(i)), value(i)) << i;
}

// Another process holds the store in an exclusive transaction until told to let go.
class LockHolder {
  public:
    explicit LockHolder(const fs::path& file) {
        // On failure pid_ stays -1, and lock() then returns false.
        if (pipe(toChild_) != 0 || pipe(toParent_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            char c;
            // The child opens the database only after the first byte arrives, because the store
            // does not exist yet when the process is forked.
            if (read(toChild_[0], &c, 1) != 1) _exit(1);
            sqlite3* db = nullptr;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(2);
            if (write(toParent_[1], "L", 1) != 1) _exit(3);
            if (read(toChild_[0], &c, 1) != 1) _exit(4);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
    }
    ~LockHolder() {
        if (pid_ > 0 && !released_) release();
    }
    // The child answers 'L' only after BEGIN EXCLUSIVE has succeeded, so true means the store is
    // already held.
    bool lock() {
        char c = 'l';
        return pid_ > 0 && write(toChild_[1], &c, 1) == 1 && read(toParent_[0], &c, 1) == 1 && c == 'L';
    }
    // Call it after lock(): the child takes the first byte as the order to lock and the second as
    // the order to let go. It waits for the child to exit, so on true the transaction has been
    // committed and the store is free.
    bool release() {
        // Set before anything can fail, so the destructor does not signal and wait for the same
        // child again.
        released_ = true;
        char c = 'r';
        int status = 0;
        return write(toChild_[1], &c, 1) == 1 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

  private:
    int toChild_[2] = {-1, -1}, toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool released_ = false;
};

TEST_F(SqlitePrefsTest, ChangesMadeWhileAnotherProcessHoldsTheStoreAreStoredOnceItLetsGo) {
    LockHolder holder(file());  // forked before the writer thread exists
    auto prefs = openSqlitePrefs(folder_);
    prefs->setInt("before", 1);
    // "before" has to be on disk before the lock is taken. Otherwise its later deletion would have
    // no stored row to remove.
    ASSERT_TRUE(prefs->waitUntilStored(std::chrono::seconds(10)));
    ASSERT_TRUE(holder.lock());

    for (int i = 0; i < 50; ++i)
        prefs->setInt("count", i);
    prefs->setFloat("volume", 0.25f);
    prefs->setString("name", "Grace");
    prefs->deleteKey("before");
    prefs->setInt("late", 7);
    EXPECT_EQ(prefs->getInt("count"), 49) << "read back from memory at once";
    // The wait has to run out with false while the changes are still pending. A true here would
    // claim storage that the exclusive lock rules out.
    EXPECT_FALSE(prefs->waitUntilStored(std::chrono::milliseconds(300))) << "the store is still held";

    ASSERT_TRUE(holder.release());
    ASSERT_TRUE(prefs->waitUntilStored(std::chrono::seconds(10)));
    // A second store, opened while the first is still alive, has only the file to read from.
    auto reopened = openSqlitePrefs(folder_);
    EXPECT_EQ(reopened->getInt("count"), 49);
    EXPECT_EQ(reopened->getFloat("volume"), 0.25f);
    EXPECT_EQ(reopened->getString("name"), "Grace");
    EXPECT_FALSE(reopened->hasKey("before"));
    EXPECT_EQ(reopened->getInt("late"), 7);
}

TEST_F(SqlitePrefsTest, ALinkInPlaceOfTheStoreOrAJournalIsMovedAsideAndNeverFollowed) {
    const struct {
        const char* what;
        const char* linkName;
    } cases[] = {{"store", "prefs.sqlite3"},
                 {"write-ahead log", "prefs.sqlite3-wal"},
                 {"journal", "prefs.sqlite3-journal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path elsewhere = folder_ / "elsewhere";
        fs::create_directories(elsewhere);
        openSqlitePrefs(elsewhere)->setInt("theirs", 1);
        std::string before = slurp(elsewhere / kPrefsFileName);
        // For the two journal names a real store comes first, so the link stands beside good data.
        // In the store case the link itself takes that name, so nothing may be there yet.
        if (std::string(c.linkName) != "prefs.sqlite3") openSqlitePrefs(folder_)->setInt("coins", 2);
        fs::create_symlink(elsewhere / kPrefsFileName, folder_ / c.linkName);

        LoggedErrors errors;
        {
            auto prefs = openSqlitePrefs(folder_);
            prefs->setInt("coins", 3);
        }
        EXPECT_EQ(slurp(elsewhere / kPrefsFileName), before) << "the linked file is untouched";
        // symlink_status looks at the entry itself, where status would follow the link. A name
        // that is gone and a name that is now a plain file both pass.
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder_ / c.linkName)));
        EXPECT_FALSE(damagedFiles().empty());
        ASSERT_FALSE(errors.lines.empty());
        EXPECT_NE(errors.lines[0].find("symbolic link"), std::string::npos) << errors.lines[0];
        EXPECT_EQ(openSqlitePrefs(folder_)->getInt("coins"), 3);
        // Clears the whole folder, "elsewhere" included, for the next case. Removing a link this
        // way deletes the link and not its target.
        for (auto& entry : fs::directory_iterator(folder_))
            fs::remove_all(entry.path());
    }
}

}  // namespace
}  // namespace tr
