#pragma once
// Fonts by (file, pixel size, bold) and their glyphs, each drawn once by the glyph source into a
// white texture that drawing tints. Metrics are in pixels at the font's size: a text layout is built
// from them. The cache finds the files and keeps what the source answered; it knows no font engine.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/FontId.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/Size.h"
#include "platform/render/TextureId.h"

namespace tr {

class GlyphSource;

// A rasterised glyph. `bitmap` places its texture relative to the pen at the top of the line box
// (x right, y down); a blank glyph (a space) has no texture and an empty bitmap.
struct Glyph {
    GlyphMetrics metrics;
    TextureId texture;
    Rect bitmap;
    // The inked box's coverage, bitmap.w * bitmap.h bytes: labels are painted from it.
    std::vector<std::uint8_t> coverage;
};

struct TextMetrics {
    float width = 0;  // the sum of advances and kerning
    float ascent = 0, descent = 0, lineHeight = 0;
};

class FontCache {
  public:
    // Makes a texture from tightly packed RGBA bytes (w * h * 4). Without one, fonts still measure.
    using TextureFactory = std::function<TextureId(int w, int h, const std::vector<std::uint8_t>& rgba)>;

    // Measures and draws with the target's own font engine (defaultGlyphSource()).
    explicit FontCache(TextureFactory makeTexture = {},
                       std::vector<std::string> searchDirs = defaultSearchDirs());
    // Without a source no font opens (logged), and text measures as zero.
    explicit FontCache(std::unique_ptr<GlyphSource> source, TextureFactory makeTexture = {},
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

    // The pixel size `font` was opened at; 0 for the invalid font.
    int pixelSize(FontId font) const;
    // The same face and weight at another pixel size (opened on first use); a lookup after that
    // allocates nothing.
    FontId resized(FontId font, int pixelSize);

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
