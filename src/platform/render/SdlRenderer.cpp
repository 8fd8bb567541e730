#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/render/QuadMesh.h"
#include "platform/render/SdlGlyphSource.h"
#include "platform/render/TextureCache.h"
#include "platform/render/WindowFit.h"

namespace tr {
namespace {

constexpr int kMaxFrameSide = 16384;
Uint8 toByte(float channel) {
    return Uint8(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// The software rasteriser samples outside a picture drawn as a large turned or swollen triangle,
// so such a picture goes to it as a grid of cells no longer than this along an edge, and cells
// wholly off the frame are left out.
constexpr float kMaxCellSide = 64.0f;

// The whole pixel an edge falls on. Neighbouring patches meet on one edge, but a nearly upright
// transform puts it a hair above half a pixel for one and below for the other: rounding each alone
// left a row between them unpainted. Edges within 1/256 of a pixel are one edge.
float edgePixel(float v) {
    return std::round(std::round(v * 256.0f) / 256.0f);
}
constexpr int kMaxCells = 64;
// Tinted copies: at most this many and about this many bytes, each kept while drawn within the
// last few seconds.
constexpr std::size_t kMaxTinted = 512;
constexpr std::size_t kMaxTintedBytes = std::size_t(16) << 20;
constexpr std::uint64_t kTintSweepFrames = 60;
constexpr std::uint64_t kTintKeptFrames = 180;

SDL_Vertex bilinear(const SDL_Vertex (&c)[4], float u, float v) {
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    auto at = [&](auto get) { return mix(mix(get(c[0]), get(c[1]), u), mix(get(c[3]), get(c[2]), u), v); };
    SDL_Vertex out = c[0];
    out.position = {at([](const SDL_Vertex& x) { return x.position.x; }),
                    at([](const SDL_Vertex& x) { return x.position.y; })};
    out.tex_coord = {at([](const SDL_Vertex& x) { return x.tex_coord.x; }),
                     at([](const SDL_Vertex& x) { return x.tex_coord.y; })};
    return out;
}

// `corners` in order around the quad (all of one colour). Empty when nothing is on the frame.
void gridOf(const SDL_Vertex (&corners)[4], float width, float height, std::vector<SDL_Vertex>& out) {
    out.clear();
    auto length = [](const SDL_FPoint& a, const SDL_FPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); };
    float across = std::max(length(corners[0].position, corners[1].position),
                            length(corners[3].position, corners[2].position));
    float down = std::max(length(corners[0].position, corners[3].position),
                          length(corners[1].position, corners[2].position));
    int nu = std::clamp(int(std::ceil(across / kMaxCellSide)), 1, kMaxCells);
    int nv = std::clamp(int(std::ceil(down / kMaxCellSide)), 1, kMaxCells);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            SDL_Vertex cell[4] = {bilinear(corners, float(i) / nu, float(j) / nv),
                                  bilinear(corners, float(i + 1) / nu, float(j) / nv),
                                  bilinear(corners, float(i + 1) / nu, float(j + 1) / nv),
                                  bilinear(corners, float(i) / nu, float(j + 1) / nv)};
            bool left = true, right = true, above = true, below = true;
            for (const SDL_Vertex& v : cell) {
                left = left && v.position.x < 0;
                right = right && v.position.x > width;
                above = above && v.position.y < 0;
                below = below && v.position.y > height;
            }
            if (left || right || above || below) continue;
            for (int k : {0, 1, 2, 0, 2, 3})
                out.push_back(cell[k]);
        }
    }
}

}  // namespace

struct SdlRenderer::Impl {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    // A window draws into this texture and copies it to the screen, so the frame stays readable
    // (screenshots) after it was shown; headless frames are the surface itself.
    SDL_Texture* frame = nullptr;
    Size frameTextureSize{0, 0};
    SDL_Surface* surface = nullptr;  // the frame when headless
    // The headless frame's size: its surface's until a resize asks for another. Then the frame is
    // a kept texture, as a window's is, and the surface waits unused until a resize brings its
    // size back (a run resized before it drew anything never makes the surface's pages resident).
    Size headlessSize{0, 0};
    // The headless frame's pixels, zeroed by the allocator without being written: a run that never
    // reads a frame (a scripted match) never draws, and its frame's pages are never made resident.
    std::unique_ptr<void, decltype(&std::free)> pixels{nullptr, &std::free};
    SDL_Renderer* renderer = nullptr;
    bool software = false;  // drawn by the CPU, headless or in a window without a GPU
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_Vertex> cells;  // a large picture cut into small cells
    // Mirrored copies of textures drawn mirrored (a corner mask's four corners, labels turned to
    // the far players): the software renderer makes and frees whole surfaces for every mirrored
    // copy, so each is made once. By source, one per flip (horizontal, vertical, both).
    std::unordered_map<SDL_Texture*, std::array<SDL_Texture*, 3>> mirrored;
    // Copies in the colour a texture is drawn in (a badge's letter, a crown, a panel's corners),
    // mirrored too where it is drawn so: a tinted blit costs the software renderer several times a
    // plain one. Made when a colour comes back in a later frame, so a colour that changes every
    // frame (a flash) makes none; let go of once unused for a while. A part drawn scaled (a corner
    // whose radius is not a whole pixel) is copied at the size it is drawn: the software renderer
    // makes and frees temporary surfaces for every scaled blend.
    struct TintKey {
        SDL_Texture* source;
        int flip;
        Uint32 rgba;
        SDL_Rect part{0, 0, 0, 0};  // empty: the whole picture at its own size
        int w = 0, h = 0;           // the size the part is drawn at
        bool operator==(const TintKey& o) const {
            return source == o.source && flip == o.flip && rgba == o.rgba && part.x == o.part.x &&
                   part.y == o.part.y && part.w == o.part.w && part.h == o.part.h && w == o.w && h == o.h;
        }
    };
    struct TintKeyHash {
        std::size_t operator()(const TintKey& k) const {
            std::size_t place = std::size_t(k.part.x) | std::size_t(k.part.y) << 16 |
                                std::size_t(k.part.w) << 32 | std::size_t(k.part.h) << 48;
            return std::hash<const void*>()(k.source) ^ (std::size_t(k.rgba) * 0x9E3779B97F4A7C15ull) ^
                   std::size_t(k.flip) ^ (place * 0xC2B2AE3D27D4EB4Full) ^
                   (std::size_t(k.w) << 20 | std::size_t(k.h)) * 0x165667B19E3779F9ull;
        }
    };
    struct Tinted {
        SDL_Texture* copy = nullptr;
        std::size_t bytes = 0;
        std::uint64_t firstSeen = 0, lastUsed = 0;
    };
    std::unordered_map<TintKey, Tinted, TintKeyHash> tinted;
    std::size_t tintedBytes = 0;
    std::uint64_t framesShown = 0;
    bool reportedDrawFailure = false;

    ~Impl() {
        for (auto& [source, copies] : mirrored)
            for (SDL_Texture* copy : copies)
                if (copy) SDL_DestroyTexture(copy);
        for (auto& [key, entry] : tinted)
            if (entry.copy) SDL_DestroyTexture(entry.copy);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (frame) SDL_DestroyTexture(frame);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Texture* fromSurface(SDL_Surface* image, const std::string& what) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
        if (!texture) {
            Log::error("texture '" + what + "' not created: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    void dropTinted(const Tinted& entry) {
        if (entry.copy) SDL_DestroyTexture(entry.copy);
        tintedBytes -= entry.bytes;
    }

    void forget(SDL_Texture* source) {
        auto it = mirrored.find(source);
        auto copyOf = [&](SDL_Texture* t) {
            return t == source ||
                   (it != mirrored.end() && t && std::find(it->second.begin(), it->second.end(), t) != it->second.end());
        };
        // Sized copies may be made from a mirrored copy: they go with it.
        std::erase_if(tinted, [&](const auto& entry) {
            if (!copyOf(entry.first.source)) return false;
            dropTinted(entry.second);
            return true;
        });
        if (it == mirrored.end()) return;
        for (SDL_Texture* copy : it->second)
            if (copy) SDL_DestroyTexture(copy);
        mirrored.erase(it);
    }

    // `source` mirrored by `flip`, made on first use; nullptr if it cannot be made.
    SDL_Texture* mirror(SDL_Texture* source, int flip) {
        SDL_Texture*& copy = mirrored[source][flip - 1];
        if (!copy) copy = makeCopy(source, flip, SDL_Color{255, 255, 255, 255}, nullptr, 0, 0);
        return copy;
    }

    // `source` mirrored by `flip` in `color`, once that colour came back in a later frame; nullptr
    // meanwhile (and when it cannot be made). With a `part`, that part scaled to `w` x `h`.
    SDL_Texture* tint(SDL_Texture* source, int flip, SDL_Color color, const SDL_Rect* part = nullptr,
                      int w = 0, int h = 0) {
        Uint32 rgba = Uint32(color.r) << 24 | Uint32(color.g) << 16 | Uint32(color.b) << 8 | color.a;
        TintKey key{source, flip, rgba};
        if (part) key.part = *part, key.w = w, key.h = h;
        auto [it, added] = tinted.try_emplace(key);
        Tinted& entry = it->second;
        if (added) entry.firstSeen = framesShown;
        entry.lastUsed = framesShown;
        if (!entry.copy && entry.firstSeen < framesShown && tinted.size() <= kMaxTinted) {
            int cw = w, ch = h;
            if (!part && SDL_QueryTexture(source, nullptr, nullptr, &cw, &ch) != 0) return nullptr;
            std::size_t bytes = std::size_t(cw) * std::size_t(ch) * 4;
            if (tintedBytes + bytes > kMaxTintedBytes) return nullptr;
            entry.copy = makeCopy(source, flip, color, part, w, h);
            if (entry.copy) entry.bytes = bytes, tintedBytes += bytes;
        }
        return entry.copy;
    }

    // Once a second: copies not drawn for a while go.
    void sweepTinted() {
        if (++framesShown % kTintSweepFrames != 0) return;
        std::erase_if(tinted, [&](const auto& entry) {
            if (framesShown - entry.second.lastUsed < kTintKeptFrames) return false;
            dropTinted(entry.second);
            return true;
        });
    }

    // With a `part`, that part at `w` x `h`; else the whole picture at its own size.
    SDL_Texture* makeCopy(SDL_Texture* source, int flip, SDL_Color color, const SDL_Rect* part, int w,
                          int h) {
        if (!part && SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0) return nullptr;
        SDL_Texture* copy =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!copy) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_Rect clip;
        bool clipped = SDL_RenderIsClipEnabled(renderer);
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, copy);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(source, color.a);
        SDL_RenderCopyEx(renderer, source, part, nullptr, 0, nullptr, SDL_RendererFlip(flip));
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, previous);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
        return copy;
    }

    // The frame's own pixels, when drawing goes straight into them (headless, no target bound).
    SDL_Surface* boundSurface() const {
        return surface && !SDL_GetRenderTarget(renderer) ? surface : nullptr;
    }

    // SDL's software fill streams its stores past the cache, so every blend after it reads the
    // frame back from memory; an opaque fill of the headless frame is stored plainly instead.
    // False where drawing does not go into a frame of our own.
    bool fillDirectly(const SDL_Rect& dst, SDL_Color c, bool clipped = true) {
        SDL_Surface* frame = boundSurface();
        if (!frame || frame->format->BytesPerPixel != 4) return false;
        SDL_RenderFlush(renderer);  // what was asked before lies under the fill
        SDL_Rect area{0, 0, frame->w, frame->h};
        if (clipped && SDL_RenderIsClipEnabled(renderer)) {
            SDL_Rect scissor;
            SDL_RenderGetClipRect(renderer, &scissor);
            SDL_IntersectRect(&area, &scissor, &area);
        }
        if (!SDL_IntersectRect(&dst, &area, &area)) return true;
        Uint32 pixel = SDL_MapRGBA(frame->format, c.r, c.g, c.b, c.a);
        auto* rows = static_cast<Uint8*>(frame->pixels);
        for (int y = area.y; y < area.y + area.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(rows + std::size_t(y) * std::size_t(frame->pitch));
            std::fill_n(row + area.x, area.w, pixel);
        }
        return true;
    }

    // Meshes of upright rectangles (nearly everything a UI draws) go through the rectangle fill
    // and blit paths, which are many times faster than triangles in the software renderer.
    // `solidTexels`: patches that sample a single texel are plain fills (the corner mask is white).
    bool drawAlignedPatches(const QuadMesh& mesh, SDL_Texture* texture, bool solidTexels) {
        const auto& v = mesh.vertices();
        const auto& ix = mesh.indices();
        if (v.size() % 4 != 0 || ix.size() != v.size() / 4 * 6) return false;
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        for (size_t q = 0; q < v.size(); q += 4) {
            const int b = int(q);
            const int expected[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            if (!std::equal(expected, expected + 6, ix.begin() + long(q / 4 * 6))) return false;
            const Vec2 p0 = v[q].position, p1 = v[q + 1].position, p2 = v[q + 2].position,
                       p3 = v[q + 3].position;
            if (!same(p0.y, p1.y) || !same(p1.x, p2.x) || !same(p2.y, p3.y) || !same(p3.x, p0.x))
                return false;
        }
        int w = 0, h = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        for (size_t q = 0; q < v.size(); q += 4) {
            const MeshVertex &a = v[q], &b = v[q + 1], &d = v[q + 3];
            float x0 = edgePixel(std::min(a.position.x, b.position.x));
            float x1 = edgePixel(std::max(a.position.x, b.position.x));
            float y0 = edgePixel(std::min(a.position.y, d.position.y));
            float y1 = edgePixel(std::max(a.position.y, d.position.y));
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            SDL_Color c = toSdl(a.color);
            bool solid = !texture || (solidTexels && a.uv == b.uv && a.uv == d.uv);
            if (solid) {
                // An opaque fill needs no blending: a plain store is far cheaper per pixel.
                if (c.a == 255 && fillDirectly(dst, c)) continue;
                if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer, &dst);
                if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                continue;
            }
            float u0 = std::min(a.uv.x, b.uv.x), u1 = std::max(a.uv.x, b.uv.x);
            float v0 = std::min(a.uv.y, d.uv.y), v1 = std::max(a.uv.y, d.uv.y);
            SDL_Rect src{int(std::round(u0 * float(w))), int(std::round(v0 * float(h))),
                         std::max(1, int(std::round((u1 - u0) * float(w)))),
                         std::max(1, int(std::round((v1 - v0) * float(h))))};
            int flip = SDL_FLIP_NONE;
            if ((b.position.x < a.position.x) != (b.uv.x < a.uv.x)) flip |= SDL_FLIP_HORIZONTAL;
            if ((d.position.y < a.position.y) != (d.uv.y < a.uv.y)) flip |= SDL_FLIP_VERTICAL;
            SDL_Texture* drawn = texture;
            bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
            bool scaled = src.w != dst.w || src.h != dst.h;
            // A scaled part is drawn from an untinted copy at its size, tinted as it is blended:
            // the same steps as the software renderer's own scaled blend, without its surfaces.
            SDL_Texture* copy = white || scaled ? nullptr : tint(texture, flip, c);
            if (copy) c = SDL_Color{255, 255, 255, 255};
            if (!copy && flip != SDL_FLIP_NONE) copy = mirror(texture, flip);
            if (copy) {
                // The same texels, read from the copy.
                if (flip & SDL_FLIP_HORIZONTAL) src.x = w - src.x - src.w;
                if (flip & SDL_FLIP_VERTICAL) src.y = h - src.y - src.h;
                drawn = copy;
                flip = SDL_FLIP_NONE;
            }
            if (scaled && flip == SDL_FLIP_NONE) {
                if (SDL_Texture* sized = tint(drawn, SDL_FLIP_NONE, {255, 255, 255, 255}, &src, dst.w, dst.h)) {
                    drawn = sized;
                    src = SDL_Rect{0, 0, dst.w, dst.h};
                }
            }
            SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(drawn, c.a);
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopy(renderer, drawn, &src, &dst);
            else
                SDL_RenderCopyEx(renderer, drawn, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
            if (drawn != texture) {
                SDL_SetTextureColorMod(drawn, 255, 255, 255);
                SDL_SetTextureAlphaMod(drawn, 255);
            }
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return true;
    }

    // Points drawing at the frame: the kept frame, made (again) at the frame's current size, for a
    // window and for a headless frame resized away from its surface's size; else the surface.
    void targetFrame() {
        SDL_SetRenderTarget(renderer, nullptr);
        bool kept = window ? SDL_RenderTargetSupported(renderer) == SDL_TRUE
                           : !(headlessSize == Size{surface->w, surface->h});
        if (!kept) {
            if (frame) SDL_DestroyTexture(frame);
            frame = nullptr;
            frameTextureSize = {0, 0};
            return;
        }
        auto [w, h] = frameSize();
        if (!frame || frameTextureSize.w != w || frameTextureSize.h != h) {
            if (frame) SDL_DestroyTexture(frame);
            frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            frameTextureSize = {w, h};
            if (frame) SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        }
        if (frame) SDL_SetRenderTarget(renderer, frame);
    }

    // Reads from the kept frame whatever the renderer points at just now.
    template <class Read>
    int readFrame(Read&& read) {
        SDL_Texture* current = SDL_GetRenderTarget(renderer);
        if (frame && current != frame) SDL_SetRenderTarget(renderer, frame);
        int rc = read();
        if (frame && current != frame) SDL_SetRenderTarget(renderer, current);
        return rc;
    }

    // The renderer's output size follows its target; the frame is the window's or the headless one's.
    Size frameSize() const {
        if (surface) return headlessSize;
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        return {w, h};
    }
};

namespace {
SDL_Texture* asSdl(std::uintptr_t texture) {
    return reinterpret_cast<SDL_Texture*>(texture);
}
std::uintptr_t asNative(SDL_Texture* texture) {
    return reinterpret_cast<std::uintptr_t>(texture);
}
}  // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderer::~SdlRenderer() {
    releaseAll();  // while the SDL renderer that owns the textures is still there
}

void SdlRenderer::startCaches(const std::string& assetsDir) {
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    auto pictures = std::make_unique<TextureCache>(
        [this](const std::string& file) {
            SDL_Surface* image = IMG_Load(file.c_str());
            if (!image) {
                Log::error("texture '" + file + "' cannot be read: " + IMG_GetError());
                return TextureId::missing();
            }
            SDL_Texture* texture = impl_->fromSurface(image, file);
            Size size{image->w, image->h};
            SDL_FreeSurface(image);
            return adoptPicture(asNative(texture), size);
        },
        assetsDir);
    auto fonts = std::make_unique<FontCache>(
        std::make_unique<SdlGlyphSource>(),
        [this](int w, int h, const std::vector<std::uint8_t>& rgba) { return createTexture(w, h, rgba); },
        FontCache::defaultSearchDirs(assetsDir));
    setCaches(std::move(pictures), std::move(fonts));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int w, int h,
                                                       const std::string& assetsDir) {
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) {
        Log::error("window size " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("no display for a window: ") + SDL_GetError());
        return nullptr;
    }
    impl->videoStarted = true;
    // Without a display SDL settles for its invisible drivers; that is only a window if asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        Log::error("no display for a window (only the '" + driver + "' video driver); run headless");
        return nullptr;
    }
    // A game's size taller or wider than the display opens scaled down to its shape: a window whose
    // bottom lies off the screen cannot be played.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        Size fitted = fitWindowInside({w, h}, {usable.w, usable.h});
        if (fitted != Size{w, h})
            Log::info("window: " + std::to_string(w) + "x" + std::to_string(h) + " does not fit the display's " +
                      std::to_string(usable.w) + "x" + std::to_string(usable.h) + " usable area; opened at " +
                      std::to_string(fitted.w) + "x" + std::to_string(fitted.h) + ", the same shape");
        w = fitted.w;
        h = fitted.h;
    }
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        Log::error(std::string("window not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) {
        Log::warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        Log::error(std::string("renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::info(std::string("window drawn with the '") + info.name + "' renderer on '" + driver + "'");
    }
    auto renderer = std::make_unique<SdlRenderer>(std::move(impl));
    renderer->startCaches(assetsDir);
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int w, int h, const std::string& assetsDir) {
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) {
        Log::error("headless frame size " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->pixels.reset(std::calloc(std::size_t(w) * std::size_t(h), 4));
    if (impl->pixels)
        impl->surface =
            SDL_CreateRGBSurfaceWithFormatFrom(impl->pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        Log::error(std::string("headless frame not created: ") +
                   (impl->pixels ? SDL_GetError() : "out of memory"));
        return nullptr;
    }
    impl->headlessSize = {w, h};
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::error(std::string("software renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->software = true;
    auto renderer = std::make_unique<SdlRenderer>(std::move(impl));
    renderer->startCaches(assetsDir);
    return renderer;
}

bool SdlRenderer::headless() const {
    return impl_->window == nullptr;
}

std::uint32_t SdlRenderer::windowId() const {
    return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

Size SdlRenderer::windowSize() const {
    if (!impl_->window) return size();
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

Size SdlRenderer::size() const {
    return impl_->frameSize();
}

bool SdlRenderer::resizeHeadless(int w, int h) {
    if (impl_->window) return false;
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) {
        Log::error("headless frame size " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
        return false;
    }
    impl_->headlessSize = {w, h};
    impl_->targetFrame();
    return true;
}

SdlRenderer::NativeTexture SdlRenderer::uploadPixels(int w, int h, const std::uint8_t* rgba) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        Log::error(std::string("texture from pixels: ") + SDL_GetError());
        return 0;
    }
    SDL_Texture* texture = impl_->fromSurface(image, "pixels");
    SDL_FreeSurface(image);
    return asNative(texture);
}

bool SdlRenderer::replacePixels(NativeTexture native, int w, int h, const std::uint8_t* rgba) {
    SDL_Texture* texture = asSdl(native);
    impl_->forget(texture);
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return false;
    if (format == SDL_PIXELFORMAT_RGBA32) return SDL_UpdateTexture(texture, nullptr, rgba, w * 4) == 0;
    // The renderer chose its own layout for the texture: convert into it first.
    std::vector<std::uint8_t> converted(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, format, converted.data(), w * 4) != 0)
        return false;
    return SDL_UpdateTexture(texture, nullptr, converted.data(), w * 4) == 0;
}

void SdlRenderer::destroyNative(NativeTexture texture) {
    impl_->forget(asSdl(texture));
    SDL_DestroyTexture(asSdl(texture));
}

SdlRenderer::NativeTexture SdlRenderer::makeTarget(int w, int h) {
    SDL_Texture* texture =
        SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) {
        Log::error(std::string("render target not created: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_Texture* previous = SDL_GetRenderTarget(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, texture);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 0);
    SDL_RenderClear(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, previous);
    return asNative(texture);
}

bool SdlRenderer::bindTarget(NativeTexture target, Size) {
    if (!target) {
        impl_->targetFrame();
        return true;
    }
    // Its pixels change: the copies made of it (tinted or mirrored) no longer show it.
    impl_->forget(asSdl(target));
    if (SDL_SetRenderTarget(impl_->renderer, asSdl(target)) == 0) return true;
    Log::error(std::string("cannot draw into a texture: ") + SDL_GetError());
    return false;
}

void SdlRenderer::clearTarget(Color clear) {
    SDL_Color c = toSdl(clear);
    if (impl_->fillDirectly(SDL_Rect{0, 0, INT_MAX, INT_MAX}, c, false)) return;
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl_->renderer);
}

bool SdlRenderer::clearCostsPixels() const {
    return impl_->software;
}

void SdlRenderer::setScissor(const ClipBox* box) {
    if (!box) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    SDL_Rect r{box->x0, box->y0, box->width(), box->height()};
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

void SdlRenderer::drawMesh(const QuadMesh& mesh, NativeTexture native, bool cornerMask) {
    SDL_Texture* texture = asSdl(native);
    if (impl_->drawAlignedPatches(mesh, texture, cornerMask)) return;
    auto& out = impl_->vertices;
    out.clear();
    for (const MeshVertex& v : mesh.vertices())
        out.push_back(
            SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, toSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    const auto& indices = mesh.indices();
    int rc = 0;
    if (texture && !cornerMask && out.size() == 4) {
        Size frame = impl_->frameSize();
        SDL_Vertex corners[4] = {out[0], out[1], out[2], out[3]};
        gridOf(corners, float(frame.w), float(frame.h), impl_->cells);
        if (impl_->cells.empty()) return;
        rc = SDL_RenderGeometry(impl_->renderer, texture, impl_->cells.data(), int(impl_->cells.size()),
                                nullptr, 0);
    } else {
        rc = SDL_RenderGeometry(impl_->renderer, texture, out.data(), int(out.size()), indices.data(),
                                int(indices.size()));
    }
    if (rc != 0 && !impl_->reportedDrawFailure) {
        impl_->reportedDrawFailure = true;
        Log::error(std::string("drawing failed: ") + SDL_GetError());
    }
}

void SdlRenderer::copyOpaque(NativeTexture native) {
    SDL_Texture* texture = asSdl(native);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(impl_->renderer, texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::present() {
    impl_->sweepTinted();
    if (impl_->window) {
        if (impl_->frame) {
            SDL_SetRenderTarget(impl_->renderer, nullptr);
            SDL_RenderSetClipRect(impl_->renderer, nullptr);
            SDL_RenderCopy(impl_->renderer, impl_->frame, nullptr, nullptr);
        }
        SDL_RenderPresent(impl_->renderer);
        // Drawing between frames (tests, screenshots) goes to the kept frame again.
        if (impl_->frame) SDL_SetRenderTarget(impl_->renderer, impl_->frame);
    } else
        SDL_RenderFlush(impl_->renderer);
}

bool SdlRenderer::readBack(const ClipBox& area, std::uint8_t* rgba) {
    SDL_Rect r{area.x0, area.y0, area.width(), area.height()};
    int rc = impl_->readFrame(
        [&] { return SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba, r.w * 4); });
    if (rc == 0) return true;
    Log::error(std::string("frame cannot be read: ") + SDL_GetError());
    return false;
}

std::size_t SdlRenderer::copiesKept() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : impl_->tinted)
        n += entry.copy ? 1 : 0;
    return n;
}

}  // namespace tr
