#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/render/QuadMesh.h"
#include "platform/render/SdlGlyphSource.h"
#include "platform/render/TextureCache.h"

namespace tr {
namespace {

constexpr int kMaxFrameSide = 16384;
// Corner masks are made per whole-pixel radius up to this; larger corners scale the largest one.
constexpr int kMaxMaskRadius = 256;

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
constexpr int kMaxCells = 64;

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

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (SDL_IntersectRect(&a, &b, &out)) return out;
    return SDL_Rect{0, 0, 0, 0};
}

}  // namespace

struct SdlRenderer::Impl {
    struct Slot {
        SDL_Texture* texture = nullptr;
        Size size;
        bool fromPixels = false;  // made by createTexture: may be updated and released
    };

    bool videoStarted = false;
    SDL_Window* window = nullptr;
    // A window draws into this texture and copies it to the screen, so the frame stays readable
    // (screenshots) after it was shown; headless frames are the surface itself.
    SDL_Texture* frame = nullptr;
    Size frameTextureSize{0, 0};
    SDL_Surface* surface = nullptr;  // the frame when headless
    SDL_Renderer* renderer = nullptr;
    std::vector<Slot> textures;  // TextureId value - 1
    std::vector<SDL_Rect> clips;
    std::unordered_map<int, TextureId> cornerMasks;
    QuadMesh mesh;
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_Vertex> cells;  // a large picture cut into small cells
    // The software renderer truncates vertex positions to whole pixels; rounding them first keeps
    // shapes from shifting up and left by a pixel.
    bool snapVertices = false;
    bool reportedDrawFailure = false;
    bool reportedClipUnderflow = false;
    std::unique_ptr<TextureCache> textureCache;
    std::unique_ptr<FontCache> fontCache;

    ~Impl() {
        // Caches first: they only hold ids, but the fonts keep a callback into this object.
        fontCache.reset();
        textureCache.reset();
        for (Slot& slot : textures)
            SDL_DestroyTexture(slot.texture);
        textures.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (frame) SDL_DestroyTexture(frame);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void startCaches(const std::string& assetsDir) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        snapVertices = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        textureCache = std::make_unique<TextureCache>(
            [this](const std::string& file) { return loadFile(file); }, assetsDir);
        fontCache = std::make_unique<FontCache>(
            std::make_unique<SdlGlyphSource>(),
            [this](int w, int h, const std::vector<std::uint8_t>& rgba) { return fromPixels(w, h, rgba); },
            FontCache::defaultSearchDirs(assetsDir));
    }

    const Slot* slot(TextureId id) const {
        if (!id.valid() || id.value > textures.size()) return nullptr;
        const Slot& s = textures[id.value - 1];
        return s.texture ? &s : nullptr;
    }

    TextureId fromSurface(SDL_Surface* image, const std::string& what) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
        if (!texture) {
            Log::error("texture '" + what + "' not created: " + SDL_GetError());
            return TextureId::missing();
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textures.push_back(Slot{texture, Size{image->w, image->h}});
        return TextureId{std::uint32_t(textures.size())};
    }

    TextureId loadFile(const std::string& file) {
        SDL_Surface* image = IMG_Load(file.c_str());
        if (!image) {
            Log::error("texture '" + file + "' cannot be read: " + IMG_GetError());
            return TextureId::missing();
        }
        TextureId id = fromSurface(image, file);
        SDL_FreeSurface(image);
        return id;
    }

    TextureId fromPixels(int w, int h, const std::vector<std::uint8_t>& rgba) {
        if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
            Log::error("texture from pixels: " + std::to_string(rgba.size()) + " bytes do not make " +
                       std::to_string(w) + "x" + std::to_string(h) + " RGBA");
            return TextureId::missing();
        }
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h,
                                                                32, w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!image) {
            Log::error(std::string("texture from pixels: ") + SDL_GetError());
            return TextureId::missing();
        }
        TextureId id = fromSurface(image, "pixels");
        SDL_FreeSurface(image);
        if (id.valid()) textures[id.value - 1].fromPixels = true;
        return id;
    }

    SDL_Texture* cornerMask(int radius) {
        auto it = cornerMasks.find(radius);
        if (it == cornerMasks.end())
            it = cornerMasks.emplace(radius, fromPixels(radius, radius, QuadMesh::cornerMask(radius))).first;
        const Slot* s = slot(it->second);
        return s ? s->texture : nullptr;
    }

    // Meshes of upright rectangles (nearly everything a UI draws) go through the rectangle fill
    // and blit paths, which are many times faster than triangles in the software renderer.
    // `solidTexels`: patches that sample a single texel are plain fills (the corner mask is white).
    bool drawAlignedPatches(SDL_Texture* texture, bool solidTexels) {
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
            float x0 = std::round(std::min(a.position.x, b.position.x));
            float x1 = std::round(std::max(a.position.x, b.position.x));
            float y0 = std::round(std::min(a.position.y, d.position.y));
            float y1 = std::round(std::max(a.position.y, d.position.y));
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            SDL_Color c = toSdl(a.color);
            bool solid = !texture || (solidTexels && a.uv == b.uv && a.uv == d.uv);
            if (solid) {
                // An opaque fill needs no blending: a plain store is far cheaper per pixel.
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
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_RenderCopyEx(renderer, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return true;
    }

    // Points drawing at the kept frame, made (again) at the window's current size.
    void targetFrame() {
        if (!window || !SDL_RenderTargetSupported(renderer)) return;
        SDL_SetRenderTarget(renderer, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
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

    Size frameSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {w, h};
    }

    void applyClip() {
        if (clips.empty())
            SDL_RenderSetClipRect(renderer, nullptr);
        else
            SDL_RenderSetClipRect(renderer, &clips.back());
    }

    bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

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
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0)
        Log::info(std::string("window drawn with the '") + info.name + "' renderer on '" + driver + "'");
    impl->startCaches(assetsDir);
    return std::make_unique<SdlRenderer>(std::move(impl));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int w, int h, const std::string& assetsDir) {
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) {
        Log::error("headless frame size " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        Log::error(std::string("headless frame not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::error(std::string("software renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->startCaches(assetsDir);
    return std::make_unique<SdlRenderer>(std::move(impl));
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

void SdlRenderer::beginFrame(Color clear) {
    impl_->targetFrame();
    impl_->clips.clear();
    impl_->applyClip();
    SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl_->renderer);
}

void SdlRenderer::endFrame() {
    if (impl_->window) {
        if (impl_->frame) {
            SDL_SetRenderTarget(impl_->renderer, nullptr);
            SDL_RenderSetClipRect(impl_->renderer, nullptr);
            SDL_RenderCopy(impl_->renderer, impl_->frame, nullptr, nullptr);
        }
        SDL_RenderPresent(impl_->renderer);
    } else
        SDL_RenderFlush(impl_->renderer);
}

void SdlRenderer::drawQuad(const Quad& quad) {
    if (impl_->clippedAway() || !(quad.color.a > 0)) return;
    SDL_Texture* texture = nullptr;
    if (!quad.texture.isNone()) {
        const Impl::Slot* slot = impl_->slot(quad.texture);
        if (!slot) return;
        texture = slot->texture;
    }
    float radius = QuadMesh::effectiveRadius(quad);
    SDL_Texture* mask = nullptr;
    if (radius > 0 && !texture) {
        int maskRadius = std::clamp(int(std::ceil(radius)), 1, kMaxMaskRadius);
        mask = impl_->cornerMask(maskRadius);
        if (mask) impl_->mesh.buildNineSlice(quad, maskRadius);
    }
    if (mask)
        texture = mask;
    else
        impl_->mesh.build(quad);
    if (impl_->mesh.empty()) return;
    if (impl_->drawAlignedPatches(texture, mask != nullptr)) return;
    auto& out = impl_->vertices;
    out.clear();
    for (const MeshVertex& v : impl_->mesh.vertices())
        out.push_back(
            SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, toSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    const auto& indices = impl_->mesh.indices();
    int rc = 0;
    if (texture && !mask && out.size() == 4) {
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

void SdlRenderer::pushClip(const Rect& rect) {
    int x0 = int(std::floor(rect.x)), y0 = int(std::floor(rect.y));
    int x1 = int(std::ceil(rect.x + rect.w)), y1 = int(std::ceil(rect.y + rect.h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!impl_->clips.empty()) r = intersect(impl_->clips.back(), r);
    impl_->clips.push_back(r);
    if (!impl_->clippedAway()) impl_->applyClip();
}

void SdlRenderer::popClip() {
    if (impl_->clips.empty()) {
        if (!impl_->reportedClipUnderflow) Log::warning("popClip without a matching pushClip");
        impl_->reportedClipUnderflow = true;
        return;
    }
    impl_->clips.pop_back();
    if (!impl_->clippedAway()) impl_->applyClip();
}

TextureId SdlRenderer::loadTexture(const std::string& path) {
    return impl_->textureCache->get(path);
}

TextureId SdlRenderer::createTexture(int w, int h, const std::vector<std::uint8_t>& rgba) {
    return impl_->fromPixels(w, h, rgba);
}

bool SdlRenderer::updateTexture(TextureId texture, int w, int h, const std::vector<std::uint8_t>& rgba) {
    const Impl::Slot* slot = impl_->slot(texture);
    if (!slot || !slot->fromPixels || slot->size.w != w || slot->size.h != h ||
        rgba.size() != std::size_t(w) * std::size_t(h) * 4)
        return false;
    Uint32 format = 0;
    if (SDL_QueryTexture(slot->texture, &format, nullptr, nullptr, nullptr) != 0) return false;
    if (format == SDL_PIXELFORMAT_RGBA32)
        return SDL_UpdateTexture(slot->texture, nullptr, rgba.data(), w * 4) == 0;
    // The renderer chose its own layout for the texture: convert into it first.
    std::vector<std::uint8_t> converted(rgba.size());
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, format, converted.data(),
                          w * 4) != 0)
        return false;
    return SDL_UpdateTexture(slot->texture, nullptr, converted.data(), w * 4) == 0;
}

void SdlRenderer::releaseTexture(TextureId texture) {
    if (!texture.valid() || texture.value > impl_->textures.size()) return;
    Impl::Slot& slot = impl_->textures[texture.value - 1];
    if (!slot.texture || !slot.fromPixels) return;
    SDL_DestroyTexture(slot.texture);
    slot = Impl::Slot{};
}

Size SdlRenderer::textureSize(TextureId texture) const {
    const Impl::Slot* slot = impl_->slot(texture);
    return slot ? slot->size : Size{};
}

FontCache& SdlRenderer::fonts() {
    return *impl_->fontCache;
}

std::vector<std::uint8_t> SdlRenderer::readPixels() {
    Size s = size();
    std::vector<std::uint8_t> pixels(std::size_t(s.w) * std::size_t(s.h) * 4);
    if (pixels.empty()) return pixels;
    int rc = impl_->readFrame([&] {
        return SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), s.w * 4);
    });
    if (rc != 0) {
        Log::error(std::string("frame cannot be read: ") + SDL_GetError());
        return {};
    }
    return pixels;
}

Color SdlRenderer::pixelAt(int x, int y) {
    Size s = size();
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return Color::clear();
    SDL_Rect one{x, y, 1, 1};
    std::uint8_t p[4] = {0, 0, 0, 0};
    if (impl_->readFrame(
            [&] { return SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, p, 4); }) != 0)
        return Color::clear();
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace tr
