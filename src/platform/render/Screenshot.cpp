#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>

#include "platform/engine/Log.h"
#include "platform/files/Paths.h"

namespace tr {
namespace {

// An SDL stream that appends what is written to a string, so the PNG is encoded in memory and
// reaches the disk in one checked write.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 stringSize(SDL_RWops* stream) { return Sint64(static_cast<std::string*>(stream->hidden.unknown.data1)->size()); }

Sint64 noSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return stringSize(stream);
    return -1;
}

int closeStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::optional<std::string> encodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) return std::nullopt;
    // The surface only borrows the bytes; the encoder does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h,
                                                              32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return std::nullopt;
    std::string png;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &png;
    stream->size = stringSize;
    stream->seek = noSeek;
    stream->read = nullptr;
    stream->write = appendToString;
    stream->close = closeStream;
    bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok || png.empty()) return std::nullopt;
    return png;
}

bool savePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
        Log::error("screenshot '" + path + "': no frame to save");
        return false;
    }
    std::optional<std::string> png = encodePng(w, h, rgba);
    if (!png) {
        Log::error("screenshot '" + path + "': cannot encode the frame: " + IMG_GetError());
        return false;
    }
    // Written beside the target and renamed: a reader never sees half a picture, and a full disk or
    // an unwritable folder is an error rather than a truncated file.
    return writeFileAtomic(path, *png);
}

}  // namespace tr
