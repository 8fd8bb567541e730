// The page decodes downloaded pictures with our own reader: the browser's decoders only answer
// later, and a picture is wanted at once.

#include "platform/render/PictureDecoder.h"
#include "platform/render/PngReader.h"

namespace tr {

std::optional<Picture> decodePng(std::string_view bytes, std::string& error, int maxSide) {
    return readPng(bytes, error, maxSide);
}

}  // namespace tr
