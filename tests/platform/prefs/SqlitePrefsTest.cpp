// What the file-backed store adds: nothing set is lost to a kill, and a bad file is set aside.

#include "platform/prefs/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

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
    void SetUp() override {
        char pattern[] = "/tmp/tr-sqlite-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / kPrefsFileName; }
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.sqlite3.damaged-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    fs::path folder_;
};

TEST_F(SqlitePrefsTest, AKilledProcessLosesNothingItSet) {
    openSqlitePrefs(folder_)->setInt("gone", 1);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = openSqlitePrefs(folder_);
        prefs->setInt("coins", 1234);
        prefs->setFloat("volume", 0.75f);
        prefs->setString("name", "Ada");
        prefs->deleteKey("gone");
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto prefs = openSqlitePrefs(folder_);
    EXPECT_EQ(prefs->getInt("coins"), 1234);
    EXPECT_EQ(prefs->getFloat("volume"), 0.75f);
    EXPECT_EQ(prefs->getString("name"), "Ada");
    EXPECT_FALSE(prefs->hasKey("gone"));
}

// SQLite keeps the table's CREATE text in the file, so renaming a column in place gives a
// well-formed database with the wrong schema.
std::string withRenamedKeyColumn(const fs::path& folder) {
    openSqlitePrefs(folder)->setInt("coins", 5);
    std::string bytes = slurp(folder / kPrefsFileName);
    const std::string column = "key TEXT PRIMARY KEY";
    size_t at = bytes.find(column);
    EXPECT_NE(at, std::string::npos) << "the file does not hold the expected table";
    if (at != std::string::npos) bytes.replace(at, 3, "kex");
    return bytes;
}

struct Damage {
    const char* what;
    std::function<std::string(const fs::path& folder)> bytes;
};

const Damage kDamages[] = {
    {"garbage", [](const fs::path&) { return std::string(4096, '\x5a') + "not a database at all"; }},
    {"wrong schema", withRenamedKeyColumn},
    {"truncated header", [](const fs::path&) { return std::string("SQLite format 3\0\x10", 18); }},
};

TEST_F(SqlitePrefsTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::string bad = damage.bytes(folder_);
        spill(file(), bad);

        LoggedErrors errors;
        auto prefs = openSqlitePrefs(folder_);
        ASSERT_NE(prefs, nullptr);
        EXPECT_FALSE(errors.lines.empty());
        EXPECT_FALSE(prefs->hasKey("coins"));
        prefs->setInt("coins", 7);
        prefs.reset();

        EXPECT_EQ(openSqlitePrefs(folder_)->getInt("coins"), 7) << "the fresh store is not on disk";
        auto aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), bad);
    }
}

TEST_F(SqlitePrefsTest, ASecondDamageNeverOverwritesTheFirstCopy) {
    spill(file(), "first damaged file, long enough to be taken for a database header........");
    openSqlitePrefs(folder_);
    spill(file(), "second damaged file, also long enough to be taken for a database header...");
    openSqlitePrefs(folder_);

    std::vector<std::string> contents;
    for (auto& path : damagedFiles())
        contents.push_back(slurp(path));
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0].rfind("first", 0), 0u);
    EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

TEST_F(SqlitePrefsTest, AnUnusableFolderFallsBackToMemoryWithALoggedError) {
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

TEST_F(SqlitePrefsTest, AHealthyFileOpensWithoutErrorsOrCopies) {
    openSqlitePrefs(folder_)->setInt("coins", 3);
    LoggedErrors errors;
    EXPECT_EQ(openSqlitePrefs(folder_)->getInt("coins"), 3);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_TRUE(damagedFiles().empty());
}

}  // namespace
}  // namespace tr
