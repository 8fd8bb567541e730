#pragma once
// The desktop's PNG encoder: the SDL picture library's, compressed.

#include "platform/render/ImageEncoder.h"

namespace tr {

class SdlImageEncoder final : public ImageEncoder {
  public:
    std::optional<std::string> encodePng(int w, int h, const std::vector<std::uint8_t>& rgba,
                                         std::string& error) const override;
};

}  // namespace tr
