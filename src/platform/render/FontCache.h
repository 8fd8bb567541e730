#pragma once
// Fonts by (file, pixel size, bold) and their glyphs, each rasterised once into a white texture that
// drawing tints. Metrics are in pixels at the font's size: a text layout is built from them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/FontId.h"
#include "platform/render/Size.h"
#include "platform/render/TextureId.h"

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

// A rasterised glyph. `bitmap` places its texture relative to the pen at the top of the line box
// (x right, y down); a blank glyph (a space) has no texture and an empty bitmap.
struct Glyph {
    GlyphMetrics metrics;
    TextureId texture;
    Rect bitmap;
};

struct TextMetrics {
    float width = 0;  // the sum of advances and kerning
    float ascent = 0, descent = 0, lineHeight = 0;
};

class FontCache {
  public:
    // Makes a texture from tightly packed RGBA bytes (w * h * 4). Without one, fonts still measure.
    using TextureFactory = std::function<TextureId(int w, int h, const std::vector<std::uint8_t>& rgba)>;

    explicit FontCache(TextureFactory makeTexture = {},
                       std::vector<std::string> searchDirs = defaultSearchDirs());
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // ASSETS/Fonts first (a shipped font overrides), then the system's font folder.
    static std::vector<std::string> defaultSearchDirs();
    static std::vector<std::string> defaultSearchDirs(const std::string& assetsDir);
    // The assets folder (TR_ASSETS or the built-in one).
    static std::string defaultAssetsDir();

    // `file` empty: the default family (DejaVuSans.ttf, DejaVuSans-Bold.ttf). Otherwise a file name
    // looked up in the search folders (or a path); bold tries "<name>-Bold.<ext>" first and falls back
    // to emboldening. A missing or broken file is logged once and gives the invalid FontId.
    FontId font(int pixelSize, bool bold = false, const std::string& file = {});

    FontMetrics metrics(FontId font) const;
    GlyphMetrics glyphMetrics(FontId font, char32_t codepoint);
    // Rasterises on first use; nullptr for the invalid font.
    const Glyph* glyph(FontId font, char32_t codepoint);
    // Extra advance between two neighbours (usually zero or negative).
    float kerning(FontId font, char32_t left, char32_t right);
    // One line of UTF-8; control characters take no space.
    TextMetrics measure(FontId font, std::string_view utf8);

    std::size_t rasterisedGlyphs() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tr
