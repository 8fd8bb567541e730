#pragma once
// Our own PNG writer, with no compression library: the image data goes into stored deflate
// blocks, which every PNG reader accepts. Files are about as large as the raw pixels; the browser
// build writes its pictures with it, and it is what an engine writes with when given no other.

#include "platform/render/ImageEncoder.h"

namespace tr {

class StoredPngEncoder final : public ImageEncoder {
  public:
    std::optional<std::string> encodePng(int w, int h, const std::vector<std::uint8_t>& rgba,
                                         std::string& error) const override;
};

}  // namespace tr
