#pragma once
// Turns a frame's pixels into the bytes of a PNG file, for screenshots and shared pictures. The
// renderer only gives pixels; which encoder writes them is the composition root's choice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tr {

// w * h * 4 bytes of a frame at least one pixel large.
inline bool isWholeFrame(int w, int h, const std::vector<std::uint8_t>& rgba) {
    return w > 0 && h > 0 && rgba.size() == std::size_t(w) * std::size_t(h) * 4;
}

class ImageEncoder {
  public:
    virtual ~ImageEncoder() = default;

    // `rgba` is w * h * 4 bytes, rows top to bottom. Nothing, with `error` saying why, when the
    // bytes are not such a frame or the encoder fails.
    virtual std::optional<std::string> encodePng(int w, int h, const std::vector<std::uint8_t>& rgba,
                                                 std::string& error) const = 0;
};

}  // namespace tr
