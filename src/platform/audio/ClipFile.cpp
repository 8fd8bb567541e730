/*
 * Resolves a clip path to an existing file, trying the exact name before the known extensions in
 * order.
 */
#include "platform/audio/ClipFile.h"

#include <filesystem>

#include "platform/files/IsFile.h"

namespace tr {
namespace {

constexpr const char* kClipExtensions[] = {".wav", ".ogg", ".mp3"};

}  // namespace

std::string findClipFile(const std::string& assetsDir, const std::string& path) {
    if (path.empty()) return {};
    std::filesystem::path given(path);
    std::filesystem::path base = given.is_absolute() ? given : std::filesystem::path(assetsDir) / given;
    if (isFile(base)) return base.string();
    for (const char* ext : kClipExtensions) {
        std::filesystem::path candidate = base;
        // This appends to the name and replaces nothing, so "click.v2" is tried as "click.v2.wav".
        candidate += ext;
        if (isFile(candidate)) return candidate.string();
    }
    return {};
}

}  // namespace tr
