/*
 * Turns text into textured quads for drawQuad, one per glyph, with pictures and metrics from the
 * font cache. drawText walks a UTF-8 line with a pen and gives each glyph its own transform for
 * drawGlyph, while drawLabel starts from pens that are already set.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/render/Utf8.h"

namespace tr {
namespace {

// Text at its own size, upright or turned upside down (a mirror in both axes), lands on whole
// pixels, so glyphs are copied without resampling.
bool isWholePixelTurn(const Affine& t) {
    // The comparison is exact: a scale of 1.001 or a mirror in one axis (a = -1, d = 1) keeps its
    // fractional position.
    return t.b == 0 && t.c == 0 && (t.a == 1 || t.a == -1) && t.d == t.a;
}

}  // namespace

void Renderer::drawGlyph(FontId font, char32_t codepoint, const Affine& toScreen, Color color) {
    const Glyph* glyph = fonts().glyph(font, codepoint);
    if (!glyph || !glyph->texture.valid()) return;
    Affine placement = toScreen;
    if (isWholePixelTurn(placement)) {
        placement.tx = std::round(placement.tx);
        placement.ty = std::round(placement.ty);
    }
    Quad quad = Quad::fromRect(glyph->bitmap, placement, color);
    quad.texture = glyph->texture;
    drawQuad(quad);
}

void Renderer::drawLabel(const std::vector<LabelGlyph>& glyphs, float alpha) {
    for (const LabelGlyph& g : glyphs)
        drawGlyph(g.font, g.codepoint, Affine::translate(g.pen), g.color.withAlpha(g.color.a * alpha));
}

float Renderer::drawText(FontId font, std::string_view utf8, const Affine& toScreen, Color color) {
    if (!font.valid()) return 0;
    FontCache& cache = fonts();
    float pen = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = nextCodepoint(utf8, pos);
        if (cp < 0x20) {
            previous = 0;
            continue;
        }
        // Kerning moves the pen before the glyph is placed. A control character zeroes `previous`,
        // so no pair is kerned across it.
        if (previous) pen += cache.kerning(font, previous, cp);
        drawGlyph(font, cp, toScreen * Affine::translate({pen, 0}), color);
        pen += cache.glyphMetrics(font, cp).advance;
        previous = cp;
    }
    return pen;
}

}  // namespace tr
