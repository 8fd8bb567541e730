#pragma once
// What a font engine tells of a font and of one of its glyphs, in pixels at the font's size: a text
// layout is built from these.

namespace tr {

// Vertical metrics of a font; descent is the (positive) distance below the baseline.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float height = 0;      // ascent + descent: the line box a glyph bitmap spans
    float lineHeight = 0;  // baseline-to-baseline distance the font recommends
};

// One code point's metrics. Bearings and extents are from the pen position on the baseline, y up.
struct GlyphMetrics {
    float advance = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool provided = false;  // false: the font has no such glyph and draws its "missing" box
};

}  // namespace tr
