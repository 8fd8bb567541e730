#pragma once
// The log's file in the data folder: lines appended to FOLDER/app.log, which is rotated to app.log.1,
// .2, ... before it would pass its size, so the folder never holds more than (keep + 1) x maxBytes.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tr {

class LogFile {
  public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    static constexpr int kKeep = 3;
    static constexpr const char* kFileName = "app.log";

    // Creates FOLDER when missing; a file that cannot be opened (or is a symbolic link) leaves the
    // log without a file, and `isOpen` says so.
    explicit LogFile(std::filesystem::path folder, std::uintmax_t maxBytes = kMaxBytes, int keep = kKeep);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Appends `line` and a line break; a line longer than the limit is cut to it.
    void write(std::string_view line);

  private:
    bool open();
    void rotate();
    std::filesystem::path numbered(int n) const;

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    int keep_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

}  // namespace tr
