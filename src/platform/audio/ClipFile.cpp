#include "platform/audio/ClipFile.h"

#include <filesystem>
#include <system_error>

namespace tr {
namespace {

constexpr const char* kClipExtensions[] = {".wav", ".ogg", ".mp3"};

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::string findClipFile(const std::string& assetsDir, const std::string& path) {
    if (path.empty()) return {};
    std::filesystem::path given(path);
    std::filesystem::path base = given.is_absolute() ? given : std::filesystem::path(assetsDir) / given;
    if (isFile(base)) return base.string();
    for (const char* ext : kClipExtensions) {
        std::filesystem::path candidate = base;
        candidate += ext;
        if (isFile(candidate)) return candidate.string();
    }
    return {};
}

}  // namespace tr
