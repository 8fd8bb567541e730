/*
 * Resolves a requested path to an existing file, hands that to the loader and remembers the
 * resulting id, good or missing, until the entries are cleared.
 */
#include "platform/render/TextureCache.h"

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/files/IsFile.h"

namespace tr {
namespace {

constexpr const char* kPictureExtensions[] = {".png", ".jpg", ".jpeg"};

}  // namespace

TextureCache::TextureCache(Loader loader, std::string assetsDir)
    : loader_(std::move(loader)), assetsDir_(std::move(assetsDir)) {}

std::string TextureCache::resolve(const std::string& path) const {
    if (path.empty()) return {};
    std::filesystem::path given(path);
    std::filesystem::path base = given.is_absolute() ? given : std::filesystem::path(assetsDir_) / given;
    if (isFile(base)) return base.string();
    for (const char* ext : kPictureExtensions) {
        std::filesystem::path candidate = base;
        // Appends rather than replaces an extension, so "icon.v2" is tried as "icon.v2.png".
        candidate += ext;
        if (isFile(candidate)) return candidate.string();
    }
    return {};
}

TextureId TextureCache::get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    std::string file = resolve(path);
    TextureId id = TextureId::missing();
    if (file.empty())
        Log::error("texture not found: '" + path + "'");
    else if (loader_)
        id = loader_(file);
    // The key is the path as requested, not the resolved file: "Icon" and "Icon.png" load the same
    // picture twice, into separate entries.
    entries_.emplace(path, id);
    return id;
}

}  // namespace tr
