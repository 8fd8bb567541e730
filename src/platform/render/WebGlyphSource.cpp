/*
 * Measures and rasterises glyphs by calling JavaScript from C++ and reading the results back
 * through the wasm heap. `open` turns a font path into an entry of `faces_` and returns its index;
 * the other methods take that index and give an empty or zero result when it is out of range. The
 * helpers that measure or draw share one canvas and its context, kept on Module, so each sets the
 * font again first. `draw` needs the metrics that `glyphMetrics` gave for the same face and code
 * point, because it sizes its box from them.
 */
#include "platform/render/WebGlyphSource.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

#include "platform/render/Utf8.h"

// clang-format off
EM_JS(int, trFontFamily, (const char* path), {
    const faces = Module.trFaces || {};
    const face = faces[UTF8ToString(path)];
    return face && face.status === "loaded" ? face.trIndex : -1;
});

// The canvas is made at the first call and kept. The font is set on each call because the context
// is shared between faces: family 3 at size 24 in bold gives "bold 24px tr-font-3".
EM_JS(void, trFontSetUp, (int family, int size, int bold), {
    if (!Module.trTextCanvas) {
        Module.trTextCanvas = document.createElement("canvas");
        Module.trTextCanvas.width = Module.trTextCanvas.height = 64;
        // Each drawn glyph is read back with getImageData, so the browser is told to expect
        // frequent reads.
        Module.trText = Module.trTextCanvas.getContext("2d", { willReadFrequently: true });
    }
    Module.trText.font = (bold ? "bold " : "") + size + "px tr-font-" + family;
});

// `out` is a byte address and HEAPF32 counts in floats, hence the shift: byte 4096 is float 1024.
// Where the browser reports no font box, the size stands in: 20 px gives 18.6 up and 4.8 down.
EM_JS(void, trFontMetrics, (int family, int size, int bold, float* out), {
    trFontSetUp(family, size, bold);
    const m = Module.trText.measureText("Hg");
    HEAPF32[(out >> 2) + 0] = m.fontBoundingBoxAscent || size * 0.93;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxDescent || size * 0.24;
});

// Fills six floats: advance, left, right, bottom and top edge, and whether the face has the glyph.
// The canvas counts left and descent as positive away from the pen, so both are negated to become
// coordinates with y upwards: ink 3 px below the baseline gives a bottom of -3.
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
        // Each side only grows, so smaller glyphs reuse the canvas: a 80 x 40 box turns 64 x 64
        // into 80 x 64.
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

// Room around the inked box: canvas antialiasing reaches a little past the measured bounds.
constexpr int kPad = 2;

}  // namespace

// The pointer leads into `faces_`, so it must not be kept across an `open`, which may move the
// entries.
const WebGlyphSource::Face* WebGlyphSource::face(int index) const {
    if (index < 0 || std::size_t(index) >= faces_.size()) return nullptr;
    return &faces_[std::size_t(index)];
}

// A failed open fills `error`, returns -1 and adds no entry. Each successful one appends an entry,
// even for a path opened before, and earlier indexes stay valid.
int WebGlyphSource::open(const std::string& path, int pixelSize, bool embolden, std::string& error) {
    int family = trFontFamily(path.c_str());
    if (family < 0) {
        error = "font '" + path + "' was not loaded into the page; its text is not drawn";
        return -1;
    }
    Face face{family, pixelSize, embolden, {}};
    float out[2] = {0, 0};
    trFontMetrics(family, pixelSize, embolden, out);
    // Whole pixels, as the desktop's font engine reports them, so layouts match.
    face.metrics.ascent = std::ceil(out[0]);
    face.metrics.descent = std::ceil(out[1]);
    // Summed after rounding: 18.2 and 4.2 become 19 and 5, so 24, where rounding their sum would
    // give 23.
    face.metrics.height = face.metrics.ascent + face.metrics.descent;
    face.metrics.lineHeight = face.metrics.height;
    faces_.push_back(face);
    return int(faces_.size()) - 1;
}

FontMetrics WebGlyphSource::metrics(int index) const {
    const Face* f = face(index);
    return f ? f->metrics : FontMetrics{};
}

GlyphMetrics WebGlyphSource::glyphMetrics(int index, char32_t cp) {
    const Face* f = face(index);
    if (!f) return {};
    float out[6] = {};
    trGlyphMetrics(f->family, f->size, f->bold, int(cp), out);
    // The advance is rounded to whole pixels; the edges stay fractional, and `draw` rounds them
    // outwards.
    return GlyphMetrics{std::round(out[0]), out[1], out[2], out[3], out[4], out[5] != 0};
}

float WebGlyphSource::kerning(int index, char32_t left, char32_t right) {
    const Face* f = face(index);
    if (!f) return 0;
    std::string l = encodeUtf8(left), r = encodeUtf8(right);
    // Kerning is what the pair's width differs by from the two single widths: 20.6 together
    // against 12.1 + 9.9 apart is -1.4, rounded to -1.
    float together = trTextWidth(f->family, f->size, f->bold, (l + r).c_str());
    float apart = trTextWidth(f->family, f->size, f->bold, l.c_str()) +
                  trTextWidth(f->family, f->size, f->bold, r.c_str());
    return std::round(together - apart);
}

GlyphCoverage WebGlyphSource::draw(int index, char32_t cp, const GlyphMetrics& m) {
    GlyphCoverage out;
    const Face* f = face(index);
    if (!f || !(m.maxX > m.minX) || !(m.maxY > m.minY)) return out;  // a space: nothing to draw
    // The box is rounded outwards, then padded. With an ascent of 19, x from 0.6 to 9.2 and y from
    // -0.2 to 14.3, left is -2, top is 2, and the box is 14 x 20. The pen then goes to x 2 and
    // baseline 17 inside it.
    int left = int(std::floor(m.minX)) - kPad;
    int top = int(std::floor(f->metrics.ascent - m.maxY)) - kPad;
    out.w = int(std::ceil(m.maxX)) + kPad - left;
    out.h = int(std::ceil(f->metrics.ascent - m.minY)) + kPad - top;
    out.left = float(left);
    out.top = float(top);
    std::vector<std::uint8_t> rgba(std::size_t(out.w) * std::size_t(out.h) * 4);
    trGlyphPixels(f->family, f->size, f->bold, int(cp), float(-left), f->metrics.ascent - float(top), out.w,
                  out.h, rgba.data());
    // Drawn in white: only the coverage counts.
    out.alpha.resize(std::size_t(out.w) * std::size_t(out.h));
    // Each pixel is four bytes, and alpha is the fourth.
    for (std::size_t i = 0; i < out.alpha.size(); ++i)
        out.alpha[i] = rgba[i * 4 + 3];
    return out;
}

std::unique_ptr<GlyphSource> defaultGlyphSource() {
    return std::make_unique<WebGlyphSource>();
}

}  // namespace tr
