/*
 * Settles where files live, checks names against those folders, and reads or replaces whole files.
 * Paths::resolve only works out the two paths; dataDir and cacheDir create the folder when asked
 * for it, and dataFile and cacheFile go through them before safeJoin checks the name. readFile and
 * writeFileAtomic know nothing of these folders and take any path, so a name from outside data has
 * to pass safeJoin before it reaches them. Failures come back as nullopt or false, not as a
 * partial result.
 */
#include "platform/files/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace tr {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "tap-race";
constexpr const char* kCacheFolder = "cache";
// getpwuid_r puts the strings of the entry in this buffer; if they do not fit it fails, and
// homeFolder moves on to the temporary folder.
constexpr size_t kPasswdBufferSize = 16384;
constexpr size_t kReadChunk = 64 * 1024;

std::string errnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Owns one descriptor, with a negative value for none. It moves but does not copy, so a descriptor
// has one owner to close it.
class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;

    int get() const { return fd_; }
    // Closes now, for callers that must know whether the close worked.
    bool close() {
        int fd = fd_;
        // Forgotten before the close, so the destructor does not close the same number again, even
        // after a failed close; by then it may belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Base folders must be absolute; a relative value is ignored, as the XDG rules say.
std::optional<fs::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) {
        Log::warning(std::string("files: ignoring relative $") + name + " (" + value + ")");
        return std::nullopt;
    }
    return path;
}

// Tries $HOME, then the password database, then a folder named after the user id in the temporary
// folder, for example /tmp/tap-race-1000; the id keeps users apart there.
fs::path homeFolder() {
    if (auto home = absoluteFromEnv("HOME")) return *home;
    std::vector<char> buffer(kPasswdBufferSize);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a result of 0 with found still null, so both are tested.
    // pw_dir points into buffer, which lives until the returned path has copied it.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    std::error_code ec;
    fs::path fallback = fs::temp_directory_path(ec) / ("tap-race-" + std::to_string(getuid()));
    Log::warning("files: no home folder; keeping files under " + fallback.string());
    return fallback;
}

void ensureFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (ec) Log::error("files: cannot create folder " + folder.string() + ": " + ec.message());
}

// The real location of PATH, without a trailing separator; nullopt when it cannot be worked out.
std::optional<fs::path> realLocation(const fs::path& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    // A trailing separator shows as an empty last component, which would spoil the comparison in
    // staysInside, so /data/ becomes /data. The root / has no relative part and is kept.
    if (real.filename().empty() && real.has_relative_path()) real = real.parent_path();
    return real;
}

// Catches what the lexical check cannot see: a symbolic link inside the folder pointing out of it.
bool staysInside(const fs::path& folder, const fs::path& joined) {
    auto base = realLocation(folder);
    auto target = realLocation(joined);
    if (!base || !target || *base == *target) return false;
    // Compares whole components, not characters: for the base /data/a, the target /data/ab/x stops
    // at a against ab and is refused, while /data/a/x uses up the base and passes.
    auto [baseEnd, targetAt] = std::mismatch(base->begin(), base->end(), target->begin(), target->end());
    (void)targetAt;
    return baseEnd == base->end();
}

// Opens a new file PREFIX + six random letters. Unlike mkstemp the mode goes through the umask as
// any new file's does, so a plain file is readable by whom the user's other new files are.
UniqueFd createTemporary(std::string& path, mode_t mode) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int kTries = 100;
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    // Each try cuts the name back to this length before adding letters. On success path holds the
    // full name, which the caller needs for the rename.
    size_t prefix = path.size();
    for (int i = 0; i < kTries; ++i) {
        path.resize(prefix);
        for (int k = 0; k < 6; ++k)
            path += kLetters[pick(random)];
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        // Only a name already taken is worth another try. Any other error is returned at once,
        // with errno still set for the caller's message.
        if (fd.get() >= 0 || errno != EEXIST) return fd;
    }
    return UniqueFd(-1);
}

}  // namespace

Paths Paths::resolve(const std::optional<fs::path>& dataDirFlag) {
    if (dataDirFlag && !dataDirFlag->empty()) {
        std::error_code ec;
        fs::path data = fs::absolute(*dataDirFlag, ec);
        if (ec) data = *dataDirFlag;
        // With /games as the current folder, ./saves/ becomes /games/./saves/, then /games/saves/,
        // then /games/saves; the cache goes in /games/saves/cache.
        data = data.lexically_normal();
        if (data.filename().empty() && data.has_relative_path()) data = data.parent_path();
        return Paths(data, data / kCacheFolder);
    }
    if (dataDirFlag) Log::warning("files: empty --data-dir ignored");

    std::optional<fs::path> dataBase = absoluteFromEnv("XDG_DATA_HOME");
    std::optional<fs::path> cacheBase = absoluteFromEnv("XDG_CACHE_HOME");
    if (!dataBase || !cacheBase) {
        fs::path home = homeFolder();
        if (!dataBase) dataBase = home / ".local" / "share";
        if (!cacheBase) cacheBase = home / ".cache";
    }
    return Paths(*dataBase / kAppFolder, *cacheBase / kAppFolder);
}

Paths::Paths(fs::path dataDir, fs::path cacheDir) : data_(std::move(dataDir)), cache_(std::move(cacheDir)) {}

fs::path Paths::dataDir() const {
    ensureFolder(data_);
    return data_;
}

fs::path Paths::cacheDir() const {
    ensureFolder(cache_);
    return cache_;
}

std::optional<fs::path> Paths::dataFile(std::string_view name) const {
    return safeJoin(dataDir(), name);
}

std::optional<fs::path> Paths::cacheFile(std::string_view name) const {
    return safeJoin(cacheDir(), name);
}

std::optional<fs::path> safeJoin(const fs::path& folder, std::string_view name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return std::nullopt;
    try {
        std::vector<std::string_view> parts;
        size_t start = 0;
        // Resolves . and .. on the text alone: a/../b pushes a, drops it and pushes b, while
        // a/../../b finds the list empty at the second .. and is refused.
        while (start <= name.size()) {
            size_t end = std::min(name.find('/', start), name.size());
            std::string_view part = name.substr(start, end - start);
            if (part == "..") {
                if (parts.empty()) return std::nullopt;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
        if (parts.empty()) return std::nullopt;

        fs::path joined = folder;
        for (std::string_view part : parts)
            joined /= fs::path(std::string(part));
        if (!staysInside(folder, joined)) return std::nullopt;
        return joined;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> readFile(const fs::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            Log::warning("files: cannot open " + path.string() + ": " + errnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Tests the file that was opened, not the path again; a folder opens for reading but is
    // refused here.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::warning("files: " + path.string() + " is not a regular file");
        return std::nullopt;
    }
    std::string data;
    data.reserve(size_t(info.st_size));
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
        if (got == 0) return data;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::warning("files: cannot read " + path.string() + ": " + errnoText(errno));
            return std::nullopt;
        }
        data.append(chunk.data(), size_t(got));
    }
}

bool writeFileAtomic(const fs::path& path, std::string_view data, FileAccess access) {
    auto fail = [&](const std::string& why) {
        Log::error("files: cannot write " + path.string() + ": " + why);
        return false;
    };
    if (path.filename().empty() || path.filename() == "." || path.filename() == "..")
        return fail("not a file name");
    fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return fail("cannot create folder " + parent.string() + ": " + ec.message());

    // The temporary file sits beside the target so that the rename stays on one file system.
    std::string temp = (parent / ("." + path.filename().string() + ".tmp-")).string();
    UniqueFd fd = createTemporary(temp, access == FileAccess::Plain ? 0666 : 0600);
    if (fd.get() < 0) return fail(errnoText(errno));

    // Takes errno as an argument because unlink may overwrite it before the message is made.
    auto discard = [&](int error) {
        ::unlink(temp.c_str());
        return fail(errnoText(error));
    };
    size_t written = 0;
    while (written < data.size()) {
        // write may take only part: if 60 of 100 bytes go in, the next round starts at byte 60
        // with 40 left.
        ssize_t put = ::write(fd.get(), data.data() + written, data.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return discard(errno);
        }
        written += size_t(put);
    }
    // The content must be on disk before the rename; otherwise a power cut could leave the new
    // name on an empty or partial file. Errors held back until the close also stop the rename.
    if (::fsync(fd.get()) != 0) return discard(errno);
    if (!fd.close()) return discard(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return discard(errno);

    // Makes the rename itself survive a power cut; a failure here leaves a correct file behind.
    UniqueFd folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
}

}  // namespace tr
