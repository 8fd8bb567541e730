/*
 * Turns PNG bytes held in memory into a tightly packed RGBA picture. The header is checked by hand
 * first, so that a wrong format or size is refused before SDL_image decodes anything. Each failure
 * fills the error text and returns nothing.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/render/PictureDecoder.h"

namespace tr {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Widened before shifting, as a byte of 128 or more moved up 24 places would not fit an int. Bytes
// 0, 0, 1, 2 give 258.
std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

std::optional<Picture> decodePng(std::string_view bytes, std::string& error, int maxSide) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes hold the signature (8) and a whole IHDR chunk: length 4, name 4, data 13, checksum
    // 4. The fixed offsets below rely on this.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "the PNG file has no header chunk";
        return std::nullopt;
    }
    std::uint32_t w = bigEndian(head + 16), h = bigEndian(head + 20);
    // A side equal to maxSide still passes.
    if (w == 0 || h == 0 || w > std::uint32_t(maxSide) || h > std::uint32_t(maxSide)) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", outside 1 to " +
                std::to_string(maxSide) + " a side";
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Surface decoded(IMG_LoadPNG_RW(stream));
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(stream);
    if (!decoded) {
        error = std::string("the PNG file cannot be decoded: ") + IMG_GetError();
        return std::nullopt;
    }
    Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Picture picture;
    picture.w = rgba->w;
    picture.h = rgba->h;
    picture.rgba.resize(std::size_t(picture.w) * std::size_t(picture.h) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    // Copied row by row because the surface may pad its rows, while the picture has none.
    for (int y = 0; y < picture.h; ++y)
        std::memcpy(
            picture.rgba.data() + std::size_t(y) * std::size_t(picture.w) * 4,
            static_cast<const unsigned char*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
            std::size_t(picture.w) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    picture.serial = 1;
    return picture;
}

}  // namespace tr
