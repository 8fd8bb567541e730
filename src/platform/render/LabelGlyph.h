#pragma once
// One glyph of a label as the UI hands it to the renderer: the pen at the top of the line box in
// frame pixels, upright at the font's own size, and its colour.

#include "platform/engine/Math.h"
#include "platform/render/FontId.h"

namespace tr {

struct LabelGlyph {
    FontId font;
    char32_t codepoint = 0;
    Vec2 pen;
    Color color;
};

}  // namespace tr
