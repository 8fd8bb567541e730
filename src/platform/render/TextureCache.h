#pragma once
// Pictures by path, each loaded once. "Sprites/Icon" is looked up under the assets folder as given or
// with .png/.jpg added; an absolute path is used as is. A failure is logged once and then remembered.

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/render/TextureId.h"

namespace tr {

class TextureCache {
  public:
    // Turns a file that exists into a texture; returns TextureId::missing() (after logging why) if it
    // cannot be read.
    using Loader = std::function<TextureId(const std::string& file)>;

    TextureCache(Loader loader, std::string assetsDir);

    TextureId get(const std::string& path);
    // The file `path` refers to, or "" when none exists.
    std::string resolve(const std::string& path) const;
    // Forgets every entry (the textures themselves belong to the renderer).
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

  private:
    Loader loader_;
    std::string assetsDir_;
    std::unordered_map<std::string, TextureId> entries_;
};

}  // namespace tr
