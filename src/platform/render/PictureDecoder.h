#pragma once
// Turns the bytes of a PNG file from outside data into pixels. The size is read from the file's
// own header and checked against a cap before any pixel memory is taken, so neither a claimed size
// elsewhere nor a hostile header can make it allocate without bound.

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace tr {

constexpr int kMaxPictureSide = 4096;

// Nothing, with `error` saying why, for anything but a PNG no larger than maxSide on each side.
std::optional<Picture> decodePng(std::string_view bytes, std::string& error, int maxSide = kMaxPictureSide);

}  // namespace tr
