#pragma once
// The current frame as a PNG in the cache folder, through the running engine's renderer and image
// encoder.

#include <filesystem>
#include <optional>
#include <string>

namespace tr {

class Engine;
class ImageEncoder;

class ScreenCapture {
  public:
    // The image encoder the engine's composition root put in; without one, our own uncompressed
    // PNG writer, so a bare engine (a test's) still writes pictures.
    static const ImageEncoder& encoder(const Engine& engine);
    // CACHE/NAME, replaced if it exists. Nothing, with `error` saying why (no engine, no renderer,
    // a name that leaves the folder, a failed write), otherwise.
    static std::optional<std::filesystem::path> toCache(const std::string& name, std::string& error);
};

}  // namespace tr
