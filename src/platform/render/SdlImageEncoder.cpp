#include "platform/render/SdlImageEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

namespace tr {
namespace {

// An SDL stream that appends what is written to a string, so the PNG is encoded in memory and
// reaches the disk in one checked write.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 stringSize(SDL_RWops* stream) {
    return Sint64(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

Sint64 noSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return stringSize(stream);
    return -1;
}

int closeStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::optional<std::string> SdlImageEncoder::encodePng(int w, int h, const std::vector<std::uint8_t>& rgba,
                                                      std::string& error) const {
    if (!isWholeFrame(w, h, rgba)) {
        error = "no whole frame to encode";
        return std::nullopt;
    }
    // The surface only borrows the bytes; the encoder does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h,
                                                              32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* stream = surface ? SDL_AllocRW() : nullptr;
    if (!stream) {
        error = SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return std::nullopt;
    }
    std::string png;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &png;
    stream->size = stringSize;
    stream->seek = noSeek;
    stream->read = nullptr;
    stream->write = appendToString;
    stream->close = closeStream;
    bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok || png.empty()) {
        error = ok ? "the encoder wrote nothing" : IMG_GetError();
        return std::nullopt;
    }
    return png;
}

}  // namespace tr
