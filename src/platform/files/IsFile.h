#pragma once
// Whether a regular file is at the path; a path that cannot be checked counts as none.

#include <filesystem>
#include <system_error>

namespace tr {

inline bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace tr
