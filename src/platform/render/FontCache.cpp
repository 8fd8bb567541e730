#include "platform/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/Utf8.h"

namespace tr {
namespace {

constexpr const char* kDefaultRegular = "DejaVuSans.ttf";
constexpr const char* kDefaultBold = "DejaVuSans-Bold.ttf";
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1024;

using FileBytes = std::vector<char>;

std::uint64_t glyphKey(FontId font, char32_t cp) {
    return (std::uint64_t(font.value) << 32) | cp;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

struct FontFace {
    TTF_Font* font = nullptr;
    FontMetrics metrics;
    std::shared_ptr<const FileBytes> bytes;  // the face reads from these for as long as it lives
};

}  // namespace

struct FontCache::Impl {
    TextureFactory makeTexture;
    std::vector<std::string> dirs;
    bool ttfReady = false;
    std::unordered_map<std::string, std::shared_ptr<const FileBytes>> files;
    std::vector<FontFace> faces;  // FontId value - 1
    std::unordered_map<std::string, FontId> byKey;
    std::unordered_set<std::string> reported;
    std::unordered_map<std::uint64_t, GlyphMetrics> metrics;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::size_t rasterised = 0;

    ~Impl() {
        for (FontFace& face : faces)
            TTF_CloseFont(face.font);
        faces.clear();
        if (ttfReady) TTF_Quit();
    }

    const FontFace* face(FontId id) const {
        if (!id.valid() || id.value > faces.size()) return nullptr;
        return &faces[id.value - 1];
    }

    std::string find(const std::string& name) const {
        std::filesystem::path given(name);
        if ((given.is_absolute() || given.has_parent_path()) && isFile(given)) return given.string();
        if (given.is_absolute()) return {};
        for (const std::string& dir : dirs) {
            std::filesystem::path candidate = std::filesystem::path(dir) / given;
            if (isFile(candidate)) return candidate.string();
        }
        return {};
    }

    std::shared_ptr<const FileBytes> read(const std::string& path) {
        if (auto it = files.find(path); it != files.end()) return it->second;
        std::ifstream in(path, std::ios::binary);
        auto bytes =
            std::make_shared<FileBytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) bytes->clear();
        std::shared_ptr<const FileBytes> shared = std::move(bytes);
        files.emplace(path, shared);
        return shared;
    }

    void reportOnce(const std::string& what) {
        if (reported.insert(what).second) Log::error(what);
    }

    FontId open(const std::string& file, int size, bool bold);
    Glyph rasterise(const FontFace& face, char32_t cp, const GlyphMetrics& m);
};

FontId FontCache::Impl::open(const std::string& file, int size, bool bold) {
    if (!ttfReady) return {};
    bool embolden = false;
    std::string path;
    if (file.empty()) {
        path = find(bold ? kDefaultBold : kDefaultRegular);
    } else {
        if (bold) {
            std::filesystem::path p(file);
            path = find((p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string())).string());
        }
        if (path.empty()) {
            path = find(file);
            embolden = bold;
        }
    }
    std::string shown = file.empty() ? (bold ? kDefaultBold : kDefaultRegular) : file;
    if (path.empty()) {
        reportOnce("font not found: '" + shown + "'; its text is not drawn");
        return {};
    }
    auto bytes = read(path);
    if (bytes->empty()) {
        reportOnce("font file unreadable: '" + path + "'");
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
        reportOnce("font '" + path + "' cannot be opened: " + TTF_GetError());
        return {};
    }
    if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    FontFace face;
    face.font = font;
    face.bytes = std::move(bytes);
    face.metrics.ascent = float(TTF_FontAscent(font));
    face.metrics.descent = float(-TTF_FontDescent(font));
    face.metrics.height = float(TTF_FontHeight(font));
    face.metrics.lineHeight = float(TTF_FontLineSkip(font));
    faces.push_back(std::move(face));
    return FontId{std::uint32_t(faces.size())};
}

Glyph FontCache::Impl::rasterise(const FontFace& face, char32_t cp, const GlyphMetrics& m) {
    Glyph glyph;
    glyph.metrics = m;
    ++rasterised;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;  // nothing to show, e.g. a zero-width mark the font renders as empty
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        reportOnce(std::string("glyph conversion failed: ") + SDL_GetError());
        return glyph;
    }
    // Only the inked box becomes a texture: blank rows cost fill time on every draw.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* out = &pixels[(std::size_t(y) * w + x) * 4];
                out[0] = out[1] = out[2] = 255;
                out[3] = alphaAt(x0 + x, y0 + y);
            }
        // The rendered surface starts at the pen, or at the glyph's left edge when it overhangs.
        float left = std::min(0.0f, m.minX);
        glyph.bitmap = Rect{left + float(x0), float(y0), float(w), float(h)};
        if (makeTexture) glyph.texture = makeTexture(w, h, pixels);
    }
    SDL_FreeSurface(rgba);
    return glyph;
}

FontCache::FontCache(TextureFactory makeTexture, std::vector<std::string> searchDirs)
    : impl_(std::make_unique<Impl>()) {
    impl_->makeTexture = std::move(makeTexture);
    impl_->dirs = std::move(searchDirs);
    impl_->ttfReady = TTF_Init() == 0;
    if (!impl_->ttfReady) Log::error(std::string("font engine failed to start: ") + TTF_GetError());
}

FontCache::~FontCache() = default;

std::vector<std::string> FontCache::defaultSearchDirs(const std::string& assetsDir) {
    return {assetsDir + "/Fonts", std::string(TR_FONT_DIR)};
}

std::vector<std::string> FontCache::defaultSearchDirs() {
    return defaultSearchDirs(defaultAssetsDir());
}

std::string FontCache::defaultAssetsDir() {
    return Assets::defaultRoot().string();
}

FontId FontCache::font(int pixelSize, bool bold, const std::string& file) {
    int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::string key = file + '\n' + std::to_string(size) + (bold ? "b" : "r");
    if (auto it = impl_->byKey.find(key); it != impl_->byKey.end()) return it->second;
    FontId id = impl_->open(file, size, bold);
    impl_->byKey.emplace(key, id);
    return id;
}

FontMetrics FontCache::metrics(FontId font) const {
    const FontFace* face = impl_->face(font);
    return face ? face->metrics : FontMetrics{};
}

GlyphMetrics FontCache::glyphMetrics(FontId font, char32_t cp) {
    const FontFace* face = impl_->face(font);
    if (!face) return {};
    auto key = glyphKey(font, cp);
    if (auto it = impl_->metrics.find(key); it != impl_->metrics.end()) return it->second;
    GlyphMetrics m;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face->font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
        m = GlyphMetrics{float(advance), float(minx), float(maxx), float(miny), float(maxy), true};
        m.provided = TTF_GlyphIsProvided32(face->font, Uint32(cp)) != 0;
    }
    impl_->metrics.emplace(key, m);
    return m;
}

const Glyph* FontCache::glyph(FontId font, char32_t cp) {
    const FontFace* face = impl_->face(font);
    if (!face) return nullptr;
    auto key = glyphKey(font, cp);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;
    GlyphMetrics m = glyphMetrics(font, cp);
    return &impl_->glyphs.emplace(key, impl_->rasterise(*face, cp, m)).first->second;
}

float FontCache::kerning(FontId font, char32_t left, char32_t right) {
    const FontFace* face = impl_->face(font);
    if (!face) return 0;
    return float(TTF_GetFontKerningSizeGlyphs32(face->font, Uint32(left), Uint32(right)));
}

TextMetrics FontCache::measure(FontId font, std::string_view utf8) {
    TextMetrics out;
    const FontFace* face = impl_->face(font);
    if (!face) return out;
    out.ascent = face->metrics.ascent;
    out.descent = face->metrics.descent;
    out.lineHeight = face->metrics.lineHeight;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = nextCodepoint(utf8, pos);
        if (cp < 0x20) {
            previous = 0;
            continue;
        }
        if (previous) out.width += kerning(font, previous, cp);
        out.width += glyphMetrics(font, cp).advance;
        previous = cp;
    }
    return out;
}

std::size_t FontCache::rasterisedGlyphs() const {
    return impl_->rasterised;
}

}  // namespace tr
