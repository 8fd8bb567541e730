#pragma once
// Lays styled runs out in a box: word wrapping (or one line), explicit line breaks, line spacing,
// nine-way alignment and auto-size. Measures with a FontCache; positions are in canvas units.

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/FontId.h"
#include "platform/ui/RichText.h"

namespace tr {

class FontCache;

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct TextLayoutSettings {
    Vec2 box;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;         // off: lines break only at '\n'
    float lineSpacing = 1;    // times the font's line height
    float pixelsPerUnit = 1;  // fonts are rasterised at size * this, so text is sharp on screen
    std::string fontFile;     // empty: the default family
    // Auto-size picks the largest whole size in [minSize, maxSize] that fits the box; the runs'
    // sizes scale with it, relative to `baseSize`.
    bool autoSize = false;
    float minSize = 10, maxSize = 72;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    FontId font;
    // The top left of the glyph's line box, from the box's top left, y down.
    Vec2 origin;
    int run = 0;
};

struct TextLine {
    float width = 0;
    float top = 0, baseline = 0;  // from the box's top, y down
    int firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float fontSize = 0;  // the base size used (auto-size's pick)
    Vec2 contentSize;
    bool fits = true;  // inside the box, and no word had to be split
};

// `runs` as parsed for a label of `baseSize`.
TextLayout layoutText(FontCache& fonts, const std::vector<TextRun>& runs, float baseSize,
                      const TextLayoutSettings& settings);

}  // namespace tr
