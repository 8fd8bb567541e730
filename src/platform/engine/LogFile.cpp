/*
 * Appends lines through a POSIX descriptor and counts the bytes in size_, so no write has to ask
 * the system for the size. A line that would pass the limit first triggers a rotation, which
 * closes, renames and reopens. A descriptor of -1 means no file, and writes then do nothing.
 */
#include "platform/engine/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace tr {
namespace fs = std::filesystem;

LogFile::LogFile(fs::path folder, std::uintmax_t maxBytes, int keep)
    : folder_(std::move(folder)),
      path_(folder_ / kFileName),
      maxBytes_(std::max<std::uintmax_t>(maxBytes, 64)),
      keep_(std::max(keep, 0)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    open();
}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::open() {
    // Never through a link: the log must not become a way to append to some other file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    struct stat info {};
    // Only a regular file has a size to count and can be rotated sensibly.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // Text from an earlier run counts towards the limit.
    size_ = std::uintmax_t(info.st_size);
    return true;
}

fs::path LogFile::numbered(int n) const {
    fs::path p = path_;
    p += "." + std::to_string(n);
    return p;
}

void LogFile::rotate() {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    if (keep_ == 0) {
        fs::remove(path_, ec);
    } else {
        // Highest number first, so no rename lands on a file still needed: with keep 3, .3 goes,
        // .2 becomes .3, .1 becomes .2, and app.log becomes .1.
        fs::remove(numbered(keep_), ec);
        for (int n = keep_ - 1; n >= 1; --n)
            if (fs::exists(fs::symlink_status(numbered(n), ec))) fs::rename(numbered(n), numbered(n + 1), ec);
        fs::rename(path_, numbered(1), ec);
    }
    open();
}

void LogFile::write(std::string_view line) {
    if (fd_ < 0) return;
    // One byte is left for the line break.
    std::string text(line.substr(0, size_t(maxBytes_ - 1)));
    text += '\n';
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        rotate();
        if (fd_ < 0) return;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the line is lost, standard error still has it
        data += n;
        left -= size_t(n);
        size_ += std::uintmax_t(n);
    }
}

}  // namespace tr
