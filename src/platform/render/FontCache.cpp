/*
 * Turns font requests into small ids and answers metrics, kerning and glyph questions, asking the
 * glyph source only the first time and keeping each answer. A request passes through font to
 * Impl::open, which finds the file, opens a face and appends it to a list that the ids index.
 * Glyph drawing takes the metrics first, then crops the source's coverage to its ink and hands it
 * to the texture factory. No entry is dropped while the cache lives, so ids and glyph pointers
 * stay good until it is destroyed.
 */
#include "platform/render/FontCache.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"
#include "platform/files/IsFile.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/Utf8.h"

namespace tr {
namespace {

constexpr const char* kDefaultRegular = "DejaVuSans.ttf";
constexpr const char* kDefaultBold = "DejaVuSans-Bold.ttf";
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1024;

std::uint64_t glyphKey(FontId font, char32_t cp) {
    return (std::uint64_t(font.value) << 32) | cp;
}

// Code points take 21 bits each.
std::uint64_t pairKey(FontId font, char32_t left, char32_t right) {
    // The fields do not overlap, so the XOR merely joins them: right in bits 0 to 20, left in 21
    // to 41, the font above. Ids below 2^22 therefore keep every pair distinct.
    return (std::uint64_t(font.value) << 42) ^ (std::uint64_t(left) << 21) ^ right;
}

struct FontFace {
    int face = -1;  // the source's
    FontMetrics metrics;
    // How it was asked for, so the same face can be had at another size.
    std::string file;
    // The size after clamping, which pixelSize reports and resized compares against.
    int size = 0;
    bool bold = false;
};

// The inked box of a coverage; empty (w = 0) when nothing is inked.
struct InkBox {
    int x = 0, y = 0, w = 0, h = 0;
};

InkBox inkedBox(const GlyphCoverage& c) {
    // Starts inside out, so the first inked pixel sets all four edges and a blank coverage leaves
    // x1 at -1, below x0. Ink at (1,0) and (2,2) gives x0 = 1, x1 = 2, y0 = 0, y1 = 2, hence the
    // box {1, 0, 2, 3}.
    int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.alpha[std::size_t(y) * std::size_t(c.w) + std::size_t(x)]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

struct FontCache::Impl {
    std::unique_ptr<GlyphSource> source;
    TextureFactory makeTexture;
    std::vector<std::string> dirs;
    std::vector<FontFace> faces;  // FontId value - 1
    // Holds failed requests too, under the invalid id, so a missing file is searched for only once
    // per size and weight.
    std::unordered_map<std::string, FontId> byKey;
    std::unordered_set<std::string> reported;
    std::unordered_map<std::uint64_t, GlyphMetrics> metrics;
    // glyph hands out pointers to these values. An unordered_map keeps its elements in place when
    // it grows, so they survive later insertions.
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, float> kerns;
    std::unordered_map<std::uint64_t, FontId> resized;  // (font, pixel size)
    std::size_t rasterised = 0;

    // The pointer goes into a vector and is good only until the next face is opened.
    const FontFace* face(FontId id) const {
        if (!id.valid() || id.value > faces.size()) return nullptr;
        return &faces[id.value - 1];
    }

    std::string find(const std::string& name) const {
        std::filesystem::path given(name);
        // A path with a folder part is tried as it stands first, then under each search folder. A
        // bare file name is looked up in the search folders only.
        if ((given.is_absolute() || given.has_parent_path()) && isFile(given)) return given.string();
        // Joining a folder with an absolute path gives the absolute path again, so searching on
        // would only repeat the test above.
        if (given.is_absolute()) return {};
        for (const std::string& dir : dirs) {
            std::filesystem::path candidate = std::filesystem::path(dir) / given;
            if (isFile(candidate)) return candidate.string();
        }
        return {};
    }

    void reportOnce(const std::string& what) {
        if (reported.insert(what).second) Log::error(what);
    }

    FontId open(const std::string& file, int size, bool bold);
    // The cached id, opening the face on first use.
    FontId font(const std::string& file, int size, bool bold);
    Glyph rasterise(const FontFace& face, char32_t cp, const GlyphMetrics& m);
};

// Finds the file, opens it in the source and gives it the next id. Every failure is logged once,
// returns the invalid id and adds no face, so the ids stay in step with the list.
FontId FontCache::Impl::open(const std::string& file, int size, bool bold) {
    bool embolden = false;
    std::string path;
    if (file.empty()) {
        path = find(bold ? kDefaultBold : kDefaultRegular);
    } else {
        if (bold) {
            std::filesystem::path p(file);
            // "ui/Body.ttf" becomes "ui/Body-Bold.ttf": the suffix goes before the extension and
            // the folder is kept.
            path = find((p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string())).string());
        }
        if (path.empty()) {
            path = find(file);
            // Only the regular file was found for a bold request, so the source is asked to
            // thicken it. A real bold file leaves this false and is not thickened twice.
            embolden = bold;
        }
    }
    std::string shown = file.empty() ? (bold ? kDefaultBold : kDefaultRegular) : file;
    if (path.empty()) {
        reportOnce("font not found: '" + shown + "'; its text is not drawn");
        return {};
    }
    if (!source) {
        reportOnce("no font engine for '" + path + "'; its text is not drawn");
        return {};
    }
    std::string error;
    int opened = source->open(path, size, embolden, error);
    if (opened < 0) {
        reportOnce(error.empty() ? "font '" + path + "' cannot be opened" : error);
        return {};
    }
    faces.push_back(FontFace{opened, source->metrics(opened), file, size, bold});
    // The size after the push is the index plus one: the first face gets id 1, and 0 stays free
    // for the invalid font.
    return FontId{std::uint32_t(faces.size())};
}

Glyph FontCache::Impl::rasterise(const FontFace& face, char32_t cp, const GlyphMetrics& m) {
    Glyph glyph;
    glyph.metrics = m;
    // Counted before the blank checks, so a space counts as well.
    ++rasterised;
    GlyphCoverage coverage = source->draw(face.face, cp, m);
    if (coverage.empty()) return glyph;
    // Only the inked box becomes a texture: blank rows cost fill time on every draw.
    InkBox ink = inkedBox(coverage);
    if (ink.w == 0) return glyph;
    // Every byte starts at 255, which makes the colour white; the loop below overwrites only the
    // alpha.
    std::vector<std::uint8_t> pixels(std::size_t(ink.w) * std::size_t(ink.h) * 4, 255);
    glyph.coverage.resize(std::size_t(ink.w) * std::size_t(ink.h));
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x) {
            std::size_t at = std::size_t(y) * std::size_t(ink.w) + std::size_t(x);
            // Reads from the full coverage and writes to the cropped one. With ink {1, 0, 2, 3} in
            // a coverage 4 wide, pixel (0, 2) reads alpha[9] and writes coverage[4] and
            // pixels[19].
            glyph.coverage[at] = pixels[at * 4 + 3] =
                coverage.alpha[std::size_t(ink.y + y) * std::size_t(coverage.w) + std::size_t(ink.x + x)];
        }
    // The crop moved the origin, so the ink offset is added back to keep the glyph in its place:
    // left 0.5 with ink.x 1 gives 1.5.
    glyph.bitmap =
        Rect{coverage.left + float(ink.x), coverage.top + float(ink.y), float(ink.w), float(ink.h)};
    if (makeTexture) glyph.texture = makeTexture(ink.w, ink.h, pixels);
    return glyph;
}

FontCache::FontCache(TextureFactory makeTexture, std::vector<std::string> searchDirs)
    : FontCache(defaultGlyphSource(), std::move(makeTexture), std::move(searchDirs)) {}

FontCache::FontCache(std::unique_ptr<GlyphSource> source, TextureFactory makeTexture,
                     std::vector<std::string> searchDirs)
    : impl_(std::make_unique<Impl>()) {
    impl_->source = std::move(source);
    impl_->makeTexture = std::move(makeTexture);
    impl_->dirs = std::move(searchDirs);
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

FontId FontCache::Impl::font(const std::string& file, int size, bool bold) {
    std::string key = file + '\n' + std::to_string(size) + (bold ? "b" : "r");
    if (auto it = byKey.find(key); it != byKey.end()) return it->second;
    FontId id = open(file, size, bold);
    byKey.emplace(key, id);
    return id;
}

FontId FontCache::font(int pixelSize, bool bold, const std::string& file) {
    // Clamped before the key is built, so sizes 0 and -5 share the face of size 1.
    return impl_->font(file, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold);
}

int FontCache::pixelSize(FontId font) const {
    const FontFace* face = impl_->face(font);
    return face ? face->size : 0;
}

FontId FontCache::resized(FontId font, int pixelSize) {
    const FontFace* face = impl_->face(font);
    if (!face) return {};
    int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (size == face->size) return font;
    // A key of plain numbers spares building the string key on repeated lookups. The size is at
    // least 1 after clamping, so it fits the low half unchanged.
    std::uint64_t key = (std::uint64_t(font.value) << 32) | std::uint32_t(size);
    if (auto it = impl_->resized.find(key); it != impl_->resized.end()) return it->second;
    // Copied: opening may grow the list the face lives in.
    std::string file = face->file;
    bool bold = face->bold;
    // Goes through the common lookup, so a face already opened at this size by font is shared
    // instead of opened again.
    FontId id = impl_->font(file, size, bold);
    impl_->resized.emplace(key, id);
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
    // A face exists only if open had a source, so the source needs no check once the face is
    // found; glyph and kerning rely on this too.
    GlyphMetrics m = impl_->source->glyphMetrics(face->face, cp);
    impl_->metrics.emplace(key, m);
    return m;
}

const Glyph* FontCache::glyph(FontId font, char32_t cp) {
    const FontFace* face = impl_->face(font);
    if (!face) return nullptr;
    auto key = glyphKey(font, cp);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;
    GlyphMetrics m = glyphMetrics(font, cp);
    // The face pointer is still good here, because fetching the metrics opens no face.
    return &impl_->glyphs.emplace(key, impl_->rasterise(*face, cp, m)).first->second;
}

float FontCache::kerning(FontId font, char32_t left, char32_t right) {
    const FontFace* face = impl_->face(font);
    if (!face) return 0;
    auto key = pairKey(font, left, right);
    if (auto it = impl_->kerns.find(key); it != impl_->kerns.end()) return it->second;
    float k = impl_->source->kerning(face->face, left, right);
    impl_->kerns.emplace(key, k);
    return k;
}

// Adds up advances plus the kerning of each neighbouring pair. With advances of 10 and a kerning
// of -1, "AV" measures 19. The vertical metrics are set even for empty text, so an empty line
// keeps its height.
TextMetrics FontCache::measure(FontId font, std::string_view utf8) {
    TextMetrics out;
    const FontFace* face = impl_->face(font);
    if (!face) return out;
    out.ascent = face->metrics.ascent;
    out.descent = face->metrics.descent;
    out.lineHeight = face->metrics.lineHeight;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Moves pos past the bytes it decodes, which is why the loop has no step of its own.
        char32_t cp = nextCodepoint(utf8, pos);
        if (cp < 0x20) {
            // A control character breaks the pair, so the characters on either side of it are not
            // kerned together; 0 stands for no left neighbour.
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
