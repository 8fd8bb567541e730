#pragma once
// A PNG reader of our own, with its own inflate: for builds whose platform has no image library
// (the browser). Reads every standard colour type and bit depth, interlaced or not, into RGBA.
// The size in the header is checked against a cap before any pixel memory is taken, and every
// length in the file is checked against the bytes there, so a broken or hostile file only fails.

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace tr {

// Nothing, with `error` saying why, for anything but a PNG no larger than maxSide on each side.
std::optional<Picture> readPng(std::string_view bytes, std::string& error, int maxSide);

}  // namespace tr
