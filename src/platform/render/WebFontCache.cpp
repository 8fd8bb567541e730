// The page's font cache: the shipped font files, loaded into the page through the FontFace API at
// start, measured and drawn by the browser's own font engine on a 2D canvas, one glyph at a time,
// into white textures that drawing tints.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/Utf8.h"

// clang-format off
EM_JS(int, trFontFamily, (const char* path), {
    const faces = Module.trFaces || {};
    const face = faces[UTF8ToString(path)];
    return face && face.status === "loaded" ? face.trIndex : -1;
});

// Selects the font on one 2D context that is created on first use and shared by all measuring and
// drawing. That context keeps whatever font was set last, so the functions below call this before
// using it. Family 3 at size 16 in bold becomes "bold 16px tr-font-3", the name the loader gave
// the face with index 3.
EM_JS(void, trFontSetUp, (int family, int size, int bold), {
    if (!Module.trTextCanvas) {
        Module.trTextCanvas = document.createElement("canvas");
        Module.trTextCanvas.width = Module.trTextCanvas.height = 64;
        // Each glyph is read back with getImageData, and this hint lets the browser keep the
        // canvas where such reads are cheap.
        Module.trText = Module.trTextCanvas.getContext("2d", { willReadFrequently: true });
    }
    Module.trText.font = (bold ? "bold " : "") + size + "px tr-font-" + family;
});

// `out` needs room for two floats. It is a byte address, so shifting it right by 2 gives the
// HEAPF32 index. Where the browser reports no font box, the size stands in: 16 px gives 14.88 and
// 3.84, which open() rounds up to 15 and 4.
EM_JS(void, trFontMetrics, (int family, int size, int bold, float* out), {
    trFontSetUp(family, size, bold);
    const m = Module.trText.measureText("Hg");
    HEAPF32[(out >> 2) + 0] = m.fontBoundingBoxAscent || size * 0.93;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxDescent || size * 0.24;
});

// Fills six floats: advance, then the left, right, bottom and top edges of the ink, then whether
// the face has the glyph. Edges are relative to the pen with y pointing up, hence the negated left
// and descent: ink reaching 4 px below the baseline gives a bottom of -4.
EM_JS(void, trGlyphMetrics, (int family, int size, int bold, int codepoint, float* out), {
    trFontSetUp(family, size, bold);
    const ctx = Module.trText;
    const text = String.fromCodePoint(codepoint);
    const m = ctx.measureText(text);
    HEAPF32[(out >> 2) + 0] = m.width;
    HEAPF32[(out >> 2) + 1] = -m.actualBoundingBoxLeft;
    HEAPF32[(out >> 2) + 2] = m.actualBoundingBoxRight;
    HEAPF32[(out >> 2) + 3] = -m.actualBoundingBoxDescent;
    HEAPF32[(out >> 2) + 4] = m.actualBoundingBoxAscent;
    // A code point the face lacks falls back to other families, which then measure apart.
    const own = ctx.font;
    ctx.font = own + ", monospace";
    const a = ctx.measureText(text).width;
    ctx.font = own + ", serif";
    const b = ctx.measureText(text).width;
    ctx.font = own;
    HEAPF32[(out >> 2) + 5] = a === b ? 1 : 0;
});

// Measures the string as a whole, so the browser's pair adjustments are included; kerning()
// depends on that.
EM_JS(float, trTextWidth, (int family, int size, int bold, const char* utf8), {
    trFontSetUp(family, size, bold);
    return Module.trText.measureText(UTF8ToString(utf8)).width;
});

// Draws the glyph with its pen at (penX, baseline) into a w x h box and copies the box's RGBA.
EM_JS(void, trGlyphPixels, (int family, int size, int bold, int codepoint, float penX, float baseline,
                            int w, int h, unsigned char* out), {
    trFontSetUp(family, size, bold);
    const canvas = Module.trTextCanvas;
    if (canvas.width < w || canvas.height < h) {
        // Each side only grows, so a 40 x 90 glyph on the 64 x 64 canvas makes it 64 x 90 and
        // later small glyphs need no resize.
        canvas.width = Math.max(canvas.width, w);
        canvas.height = Math.max(canvas.height, h);
        trFontSetUp(family, size, bold);  // resizing a canvas resets its state
    }
    const ctx = Module.trText;
    ctx.clearRect(0, 0, w, h);
    ctx.fillStyle = "#fff";
    ctx.textBaseline = "alphabetic";
    ctx.fillText(String.fromCodePoint(codepoint), penX, baseline);
    HEAPU8.set(ctx.getImageData(0, 0, w, h).data, out);
});
// clang-format on

namespace tr {
namespace {

constexpr const char* kDefaultRegular = "DejaVuSans.ttf";
constexpr const char* kDefaultBold = "DejaVuSans-Bold.ttf";
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1024;
// Room around the inked box: canvas antialiasing reaches a little past the measured bounds.
constexpr int kPad = 2;

// The font sits in the upper 32 bits and the code point in the lower: font 2 with U+0041 gives
// 0x200000041.
std::uint64_t glyphKey(FontId font, char32_t cp) {
    return (std::uint64_t(font.value) << 32) | cp;
}

// With the error code overload, a path that cannot be examined counts as no file instead of
// throwing.
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

struct FontFace {
    int family = -1;
    int size = 0;
    bool bold = false;  // drawn emboldened by the browser: the file has no bold face of its own
    FontMetrics metrics;
};

}  // namespace

// Nothing is erased from these containers. Ids therefore stay valid, and a Glyph keeps its address
// because unordered_map does not move elements when it grows. Pointers into `faces` last only
// until open() adds another face.
struct FontCache::Impl {
    TextureFactory makeTexture;
    std::vector<std::string> dirs;
    std::vector<FontFace> faces;  // FontId value - 1
    // Holds failed lookups too, as invalid ids.
    std::unordered_map<std::string, FontId> byKey;
    std::unordered_set<std::string> reported;
    std::unordered_map<std::uint64_t, GlyphMetrics> metrics;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, float> kerns;
    std::size_t rasterised = 0;

    // Gives nullptr for an invalid or unknown id, which the public methods turn into empty or zero
    // results.
    const FontFace* face(FontId id) const {
        if (!id.valid() || id.value > faces.size()) return nullptr;
        return &faces[id.value - 1];
    }

    // A name with a folder is tried as given first, then relative names are tried below each
    // search folder in order, and the first hit wins. Empty means not found.
    std::string find(const std::string& name) const {
        std::filesystem::path given(name);
        if ((given.is_absolute() || given.has_parent_path()) && isFile(given)) return given.string();
        // Joining a folder with an absolute path yields just the absolute path, so searching on
        // would repeat the same check.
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
    Glyph rasterise(const FontFace& face, char32_t cp, const GlyphMetrics& m);
};

// For bold text a sibling file is preferred: "Foo.ttf" looks for "Foo-Bold.ttf". If that is
// missing, "Foo.ttf" itself is opened and the browser emboldens it. The default fonts have no such
// fallback.
FontId FontCache::Impl::open(const std::string& file, int size, bool bold) {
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
    // The page knows its faces by the exact path string the loader used, so the same file spelled
    // differently is not found here.
    int family = trFontFamily(path.c_str());
    if (family < 0) {
        reportOnce("font '" + path + "' was not loaded into the page; its text is not drawn");
        return {};
    }
    FontFace face{family, size, embolden, {}};
    float out[2] = {0, 0};
    // Passes `embolden`, not `bold`: a file that is already bold must not be thickened again.
    trFontMetrics(family, size, embolden, out);
    // Whole pixels, as the desktop's font engine reports them, so layouts match.
    face.metrics.ascent = std::ceil(out[0]);
    face.metrics.descent = std::ceil(out[1]);
    face.metrics.height = face.metrics.ascent + face.metrics.descent;
    face.metrics.lineHeight = face.metrics.height;
    faces.push_back(face);
    // Taken after the push, so the first face gets value 1, matching the minus one in face().
    return FontId{std::uint32_t(faces.size())};
}

Glyph FontCache::Impl::rasterise(const FontFace& face, char32_t cp, const GlyphMetrics& m) {
    Glyph glyph;
    glyph.metrics = m;
    ++rasterised;
    // Written as negated comparisons so that a NaN bound also counts as nothing to draw.
    if (!(m.maxX > m.minX) || !(m.maxY > m.minY)) return glyph;  // a space: nothing to draw
    // The box is relative to the pen and the top of the line, with y pointing down. With ascent 15
    // and ink from 0.6 to 8.3 across and -0.4 to 11.2 up, left is -2, top 1, w 13 and h 17. The
    // pen is then drawn at x 2 and the baseline at 14.
    int left = int(std::floor(m.minX)) - kPad;
    int top = int(std::floor(face.metrics.ascent - m.maxY)) - kPad;
    int w = int(std::ceil(m.maxX)) + kPad - left;
    int h = int(std::ceil(face.metrics.ascent - m.minY)) + kPad - top;
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    trGlyphPixels(face.family, face.size, face.bold, int(cp), float(-left), face.metrics.ascent - float(top), w, h,
                  pixels.data());
    // Tinted white: only the coverage counts.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    glyph.bitmap = Rect{float(left), float(top), float(w), float(h)};
    // Without a factory the glyph still carries its metrics and box, only no texture.
    if (makeTexture) glyph.texture = makeTexture(w, h, pixels);
    return glyph;
}

FontCache::FontCache(TextureFactory makeTexture, std::vector<std::string> searchDirs)
    : impl_(std::make_unique<Impl>()) {
    impl_->makeTexture = std::move(makeTexture);
    impl_->dirs = std::move(searchDirs);
}

FontCache::~FontCache() = default;

// The order matters: a font in the assets folder wins over one of the same name in TR_FONT_DIR.
std::vector<std::string> FontCache::defaultSearchDirs(const std::string& assetsDir) {
    return {assetsDir + "/Fonts", std::string(TR_FONT_DIR)};
}

std::vector<std::string> FontCache::defaultSearchDirs() { return defaultSearchDirs(defaultAssetsDir()); }

std::string FontCache::defaultAssetsDir() { return Assets::defaultRoot().string(); }

// The size is clamped before the key is built, so requests for 2000 and 1024 share one face. The
// line break keeps the file name from running into the size.
FontId FontCache::font(int pixelSize, bool bold, const std::string& file) {
    int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::string key = file + '\n' + std::to_string(size) + (bold ? "b" : "r");
    if (auto it = impl_->byKey.find(key); it != impl_->byKey.end()) return it->second;
    FontId id = impl_->open(file, size, bold);
    // Failures are remembered as well and not tried again, so ask for fonts only once
    // fontsSettled() is true.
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
    float out[6] = {};
    trGlyphMetrics(face->family, face->size, face->bold, int(cp), out);
    // The advance is rounded so that pen positions add up in whole pixels; the ink edges stay
    // fractional because rasterise() rounds them outwards itself.
    GlyphMetrics m{std::round(out[0]), out[1], out[2], out[3], out[4], out[5] != 0};
    impl_->metrics.emplace(key, m);
    return m;
}

// Rasterises on the first request and answers from the cache afterwards. The returned pointer
// stays good for the life of the cache; nullptr means the font is invalid.
const Glyph* FontCache::glyph(FontId font, char32_t cp) {
    const FontFace* face = impl_->face(font);
    if (!face) return nullptr;
    auto key = glyphKey(font, cp);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;
    GlyphMetrics m = glyphMetrics(font, cp);
    return &impl_->glyphs.emplace(key, impl_->rasterise(*face, cp, m)).first->second;
}

// The pair's width less the two single widths, rounded: 20.3 together against 11.0 and 10.6 apart
// is -1.3, so -1.
float FontCache::kerning(FontId font, char32_t left, char32_t right) {
    const FontFace* face = impl_->face(font);
    if (!face) return 0;
    // Code points fit in 21 bits, so right, left and font occupy separate bit ranges as long as
    // the font id stays below 22 bits.
    std::uint64_t key = (std::uint64_t(font.value) << 42) ^ (std::uint64_t(left) << 21) ^ right;
    if (auto it = impl_->kerns.find(key); it != impl_->kerns.end()) return it->second;
    std::string l = encodeUtf8(left), r = encodeUtf8(right);
    float together = trTextWidth(face->family, face->size, face->bold, (l + r).c_str());
    float apart = trTextWidth(face->family, face->size, face->bold, l.c_str()) +
                  trTextWidth(face->family, face->size, face->bold, r.c_str());
    float k = std::round(together - apart);
    impl_->kerns.emplace(key, k);
    return k;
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
        // Control characters, line breaks included, add no width, and clearing `previous` stops
        // kerning across them. The text is measured as one line.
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

// Counts blank glyphs such as spaces too, but not answers from the cache.
std::size_t FontCache::rasterisedGlyphs() const {
    return impl_->rasterised;
}

}  // namespace tr
