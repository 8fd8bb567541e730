/*
 * Turns asset names into file paths under one root folder and reads the files found there.
 * readText and exists both start with resolve, so a path it refuses is neither opened nor probed,
 * and callers see a refusal and a missing file alike.
 */
#include "platform/assets/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tr {

std::filesystem::path Assets::defaultRoot() {
    if (const char* env = std::getenv("TR_ASSETS"); env && *env) return env;
    return TR_ASSETS_DIR;
}

std::optional<std::filesystem::path> Assets::resolve(std::string_view path,
                                                     std::string_view extension) const {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return std::nullopt;
    // "a/../b" folds to "b" and passes, while "../b" keeps its ".." and is refused below.
    std::filesystem::path relative = std::filesystem::path(std::string(path)).lexically_normal();
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    for (auto& part : relative)
        if (part == "..") return std::nullopt;
    std::filesystem::path full = root_ / relative;
    if (!extension.empty()) full += std::string(extension);
    return full;
}

std::optional<std::string> Assets::readText(std::string_view path, std::string_view extension) const {
    auto file = resolve(path, extension);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file gives an empty string, not nullopt.
    out << in.rdbuf();
    return out.str();
}

bool Assets::exists(std::string_view path, std::string_view extension) const {
    auto file = resolve(path, extension);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

}  // namespace tr
