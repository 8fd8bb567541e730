#pragma once
// Where the game keeps its files: the persistent data folder and the cache folder, and the checks
// that keep names coming from outside data inside them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

class Paths {
  public:
    // --data-dir DIR wins (cache in DIR/cache); otherwise $XDG_DATA_HOME/tap-race and
    // $XDG_CACHE_HOME/tap-race, which default to ~/.local/share and ~/.cache. Creates nothing.
    static Paths resolve(const std::optional<std::filesystem::path>& dataDirFlag = std::nullopt);

    Paths(std::filesystem::path dataDir, std::filesystem::path cacheDir);

    // The folder, created if it is missing; a failure to create it is logged.
    std::filesystem::path dataDir() const;
    std::filesystem::path cacheDir() const;

    // A file in the folder by a name from outside data; nullopt when the name would leave it.
    std::optional<std::filesystem::path> dataFile(std::string_view name) const;
    std::optional<std::filesystem::path> cacheFile(std::string_view name) const;

  private:
    std::filesystem::path data_;
    std::filesystem::path cache_;
};

// FOLDER/NAME for a relative NAME that stays inside FOLDER ("config/a.json", "a/../b"), else nullopt:
// empty names, NUL bytes, backslashes, absolute paths, ".." past the top, the folder itself, or a
// path that leaves the folder through a symbolic link. Never throws.
std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& folder, std::string_view name);

// The whole file, or nullopt when it is missing or cannot be read (the latter is logged).
std::optional<std::string> readFile(const std::filesystem::path& path);

// Who may read a written file: only its owner (the game's own data), or as any new file the user
// makes (0666 less the umask: screenshots, dumps, pictures to share).
enum class FileAccess { OwnerOnly, Plain };

// Replaces the file in one step (temporary file, then rename), creating parent folders; a reader
// sees the old or the new content, never a part. Returns false (and logs why) on failure.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view data,
                     FileAccess access = FileAccess::OwnerOnly);

}  // namespace tr
