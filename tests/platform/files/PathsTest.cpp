// The data and cache folders, the joins that keep outside names inside them, and whole-file I/O.

#include "platform/files/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each test. The aliases below give the same fixture other names, so tests of
// different subjects show up as separate suites.
class TempFolder : public testing::Test {
  protected:
    TempDir root_{"tr-paths"};
};

using SafeJoin = TempFolder;

TEST_F(SafeJoin, RefusesNamesThatLeaveTheFolder) {
    // Besides names that climb out and absolute ones, this refuses names that come back to the
    // folder itself, such as "a/..", and any with a backslash or a zero byte. The length is passed
    // for "a\0b" because a plain literal would end at the zero.
    const std::string refused[] = {
        "",  "..", "../x", "a/../../x", "config/../..",         "/etc/passwd", "//x",
        ".", "./", "a/..", "a/./../",   std::string("a\0b", 3), "..\\..\\x",   "a\\b",
    };
    fs::path folder = root_ / "data";
    for (const std::string& name : refused)
        EXPECT_EQ(safeJoin(folder, name), std::nullopt) << name;
}

TEST_F(SafeJoin, AllowsNamesThatStayInside) {
    struct Allowed {
        std::string name;
        fs::path expected;
    };
    // Dots are judged by where the name ends up: "deep/er/../est/x.png" steps back but stays
    // inside, and "..a" is an ordinary name. Results come back tidied, without doubled or trailing
    // slashes.
    const Allowed allowed[] = {
        {"a.json", "a.json"}, {"config/a.json", "config/a.json"},
        {"a/../b", "b"},      {"./a", "a"},
        {"a//b", "a/b"},      {"a/./b/", "a/b"},
        {"..a", "..a"},       {"deep/er/../est/x.png", "deep/est/x.png"},
    };
    // The folder is not created, so the answers can't depend on the files being there.
    fs::path folder = root_ / "data";
    for (const Allowed& a : allowed)
        EXPECT_EQ(safeJoin(folder, a.name), folder / a.expected) << a.name;
}

TEST_F(SafeJoin, RefusesASymbolicLinkOutOfTheFolderButNotOneWithinIt) {
    fs::path folder = root_ / "data";
    fs::create_directories(folder / "sub");
    fs::create_directories(root_ / "outside");
    fs::create_directory_symlink(root_ / "outside", folder / "out");
    fs::create_directory_symlink(folder / "sub", folder / "in");
    // Leads back to the folder itself. That is not outside, but it is refused all the same, just
    // as "." is.
    fs::create_directory_symlink(folder, folder / "self");

    EXPECT_EQ(safeJoin(folder, "out/x"), std::nullopt);
    EXPECT_EQ(safeJoin(folder, "out"), std::nullopt);
    EXPECT_EQ(safeJoin(folder, "self"), std::nullopt);
    // The link is followed for the check alone; the path returned keeps the name "in" and does not
    // become "sub/x".
    EXPECT_EQ(safeJoin(folder, "in/x"), folder / "in/x");
}

// Sets the variables for one test and puts the old values back.
class ScopedEnv {
  public:
    void set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        // The old value is copied before apply() runs, because changing the environment may
        // invalidate the pointer getenv() gave. The name is kept as a bare pointer, so callers
        // must pass one that outlives this object, such as a literal.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }
    ~ScopedEnv() {
        // Goes backwards so that a variable set twice ends with its first value: with "x" changed
        // to "a" and then "b", the saved values are x, a, and x is put back last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            apply(it->first, it->second);
    }

  private:
    // No value removes the variable, while an empty string sets it to empty. The table below
    // relies on that difference.
    static void apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class PathsResolve : public TempFolder {
  protected:
    // "@" stands for the test's own folder, so that creating the folders stays inside it.
    std::string at(const std::string& value) const {
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the value begins with "@". "@/d" becomes the test's folder followed by "/d"; "rel/d" and
        // "" pass unchanged.
        return value.rfind('@', 0) == 0 ? root_.string() + value.substr(1) : value;
    }
    std::optional<std::string> at(const std::optional<std::string>& value) const {
        return value ? std::optional<std::string>(at(*value)) : std::nullopt;
    }
};

TEST_F(PathsResolve, FollowsTheFlagThenXdgThenHomeAndCreatesFoldersOnlyWhenAsked) {
    using Opt = std::optional<std::string>;
    // The first four values are what resolve() is given, through the flag and the environment; the
    // last two are the folders expected from it.
    struct Row {
        const char* what;
        Opt flag, xdgData, xdgCache, home;
        std::string data, cache;
    };
    // The rows go from the strongest source to the weakest. With a flag, the cache lies inside the
    // data folder; without one, each folder is worked out by itself, as "only cache set" shows.
    const Row rows[] = {
        {"flag wins", "@/d", "@/xd", "@/xc", "@/h", "@/d", "@/d/cache"},
        {"flag is normalised", "@/d/./x/", "@/xd", "@/xc", "@/h", "@/d/x", "@/d/x/cache"},
        {"xdg both", {}, "@/xd", "@/xc", "@/h", "@/xd/tap-race", "@/xc/tap-race"},
        {"home defaults", {}, {}, {}, "@/h", "@/h/.local/share/tap-race", "@/h/.cache/tap-race"},
        {"only cache set", {}, {}, "@/xc", "@/h", "@/h/.local/share/tap-race", "@/xc/tap-race"},
        {"empty xdg is unset", {}, "", "", "@/h", "@/h/.local/share/tap-race", "@/h/.cache/tap-race"},
        {"relative xdg is ignored",
         {},
         "rel/d",
         "rel/c",
         "@/h",
         "@/h/.local/share/tap-race",
         "@/h/.cache/tap-race"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts from an empty folder each time, since what an earlier row created would break the
        // checks that nothing exists yet.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Declared inside the loop, so the real environment is back before the next row begins.
        ScopedEnv env;
        env.set("XDG_DATA_HOME", at(row.xdgData));
        env.set("XDG_CACHE_HOME", at(row.xdgCache));
        env.set("HOME", at(row.home));

        Paths paths = Paths::resolve(row.flag ? std::optional<fs::path>(at(*row.flag)) : std::nullopt);
        fs::path data = at(row.data), cache = at(row.cache);
        // Must come before dataDir() and cacheDir() are called: resolving just works out the
        // names, and asking for a folder is what creates it.
        EXPECT_FALSE(fs::exists(data));
        EXPECT_FALSE(fs::exists(cache));

        // Both sides are normalised so that a different spelling of the same path doesn't count as
        // a difference.
        EXPECT_EQ(paths.dataDir().lexically_normal(), data.lexically_normal());
        EXPECT_TRUE(fs::is_directory(data));
        EXPECT_EQ(paths.cacheDir().lexically_normal(), cache.lexically_normal());
        EXPECT_TRUE(fs::is_directory(cache));
    }
}

TEST_F(PathsResolve, ARelativeFlagIsTakenFromTheCurrentFolder) {
    fs::path before = fs::current_path();
    fs::current_path(root_);
    Paths paths = Paths::resolve(fs::path("rel/dir"));
    // The current folder belongs to the whole process, so it is put back before any check. It also
    // means the folders are asked for from elsewhere, which shows that resolve() had already made
    // the path absolute.
    fs::current_path(before);
    EXPECT_EQ(paths.dataDir(), root_ / "rel/dir");
    EXPECT_EQ(paths.cacheDir(), root_ / "rel/dir/cache");
}

TEST_F(PathsResolve, FileNamesAreCheckedAgainstTheirFolder) {
    Paths paths(root_ / "data", root_ / "cache");
    EXPECT_EQ(paths.dataFile("config/a.json"), root_ / "data/config/a.json");
    EXPECT_EQ(paths.cacheFile("img/1.png"), root_ / "cache/img/1.png");
    EXPECT_EQ(paths.dataFile("../cache/x"), std::nullopt);
    // The two folders are siblings, so one step up from either would be enough to reach the other.
    EXPECT_EQ(paths.cacheFile("../data/prefs.sqlite3"), std::nullopt);
}

// Counts the errors logged while it exists. The sink points at this object, so it has to be
// removed before the object goes.
class LoggedErrors {
  public:
    LoggedErrors() {
        id_ = Log::addSink([this](LogLevel level, const std::string&) { count += level == LogLevel::Error; });
    }
    ~LoggedErrors() { Log::removeSink(id_); }
    int count = 0;

  private:
    int id_;
};

// Sorted because a directory is listed in no particular order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using FileIo = TempFolder;

TEST_F(FileIo, WritesCreateParentFoldersAndReadBackEveryByte) {
    // The length is given because the text would otherwise end at its zero byte. That byte and the
    // one above 127 would show a read or write that treats the contents as text.
    const std::string bytes("head\0\xff\x01tail\n", 11);
    fs::path file = root_ / "a/b/c.bin";
    ASSERT_TRUE(writeFileAtomic(file, bytes));
    EXPECT_EQ(readFile(file), bytes);
}

TEST_F(FileIo, AnOverwriteReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
    fs::path file = root_ / "save.json";
    // Long first, then short: if the old file were written over in place, the rest of the x's
    // would follow "short".
    ASSERT_TRUE(writeFileAtomic(file, std::string(10000, 'x')));
    ASSERT_TRUE(writeFileAtomic(file, "short"));
    EXPECT_EQ(readFile(file), "short");
    ASSERT_TRUE(writeFileAtomic(file, ""));
    // An empty file reads as an empty string, which differs from the missing value given for a
    // file that can't be read.
    EXPECT_EQ(readFile(file), "");
    // The listing would also show a temporary file left behind by any of the three writes.
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{"save.json"});
}

// Sets the process's umask for one test and puts the old one back.
class Umask {
  public:
    // umask() sets the new mask and returns the old one in the same call, which is the way to read
    // it.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    // A copy would put the old mask back when it is destroyed, while the first object still counts
    // on the new one.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t old_;
};

mode_t modeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    // Drops the bits for the kind of file and keeps the permissions.
    return info.st_mode & 0777;
}

TEST_F(FileIo, PlainFilesGetTheUmasksModeAndOwnDataStaysTheOwners) {
    // A plain file gets 0666 without the bits in the mask: 022 gives 0644 and 002 gives 0664. With
    // OwnerOnly the result is 0600 under each mask here, even 0, which takes nothing away.
    struct Case {
        mode_t umask;
        FileAccess access;
        mode_t mode;
    } cases[] = {
        {022, FileAccess::Plain, 0644},     {002, FileAccess::Plain, 0664},
        {077, FileAccess::Plain, 0600},     {0, FileAccess::Plain, 0666},
        {022, FileAccess::OwnerOnly, 0600}, {0, FileAccess::OwnerOnly, 0600},
        {077, FileAccess::OwnerOnly, 0600},
    };
    int n = 0;
    for (auto& c : cases) {
        // Holds for one pass of the loop, so both writes below happen under this row's mask.
        Umask mask(c.umask);
        fs::path file = root_ / ("f" + std::to_string(n++));
        ASSERT_TRUE(writeFileAtomic(file, "x", c.access));
        EXPECT_EQ(modeOf(file), c.mode) << std::oct << "umask " << c.umask;
        // Replacing a file gives the new one the same mode, whatever the old one had.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_all);
        // The file now has mode 0607, which no row expects, so a mode carried over from the old
        // file would be noticed.
        ASSERT_TRUE(writeFileAtomic(file, "y", c.access));
        EXPECT_EQ(modeOf(file), c.mode) << std::oct << "umask " << c.umask << ", replaced";
    }
}

TEST_F(FileIo, AFailedWriteReturnsFalseLogsAndKeepsWhatWasThere) {
    fs::path blocker = root_ / "blocker";
    ASSERT_TRUE(writeFileAtomic(blocker, "keep me"));
    fs::create_directories(root_ / "folder");

    // Created after the setup, so that the count covers just the two writes meant to fail.
    LoggedErrors errors;
    EXPECT_FALSE(writeFileAtomic(blocker / "inside.txt", "x"));  // a parent that is a file
    EXPECT_FALSE(writeFileAtomic(root_ / "folder", "x"));        // a target that is a folder
    EXPECT_EQ(errors.count, 2);
    EXPECT_EQ(readFile(blocker), "keep me");
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));
    // Neither failure may leave a temporary file behind or remove what stood in the way.
    EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"blocker", "folder"}));
}

TEST_F(FileIo, ReadingWhatIsNotAFileGivesNothing) {
    fs::create_directories(root_ / "folder");
    EXPECT_EQ(readFile(root_ / "missing.txt"), std::nullopt);
    EXPECT_EQ(readFile(root_ / "missing/deeper.txt"), std::nullopt);
    // Linux lets a folder be opened for reading and fails on the read itself, so a successful open
    // is not enough to tell that there is a file.
    EXPECT_EQ(readFile(root_ / "folder"), std::nullopt);
}

}  // namespace
}  // namespace tr
