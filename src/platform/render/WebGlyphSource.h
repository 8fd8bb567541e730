#pragma once
// The page's font engine: the shipped font files, put into the page at start (WebFonts.h), measured
// and drawn by the browser's own font engine on a 2D canvas, one glyph at a time.

#include <vector>

#include "platform/render/GlyphSource.h"

namespace tr {

class WebGlyphSource final : public GlyphSource {
  public:
    int open(const std::string& path, int pixelSize, bool embolden, std::string& error) override;
    FontMetrics metrics(int face) const override;
    GlyphMetrics glyphMetrics(int face, char32_t codepoint) override;
    float kerning(int face, char32_t left, char32_t right) override;
    GlyphCoverage draw(int face, char32_t codepoint, const GlyphMetrics& metrics) override;

  private:
    struct Face {
        int family = -1;  // the page's font family of the file
        int size = 0;
        bool bold = false;  // emboldened by the browser: the file has no bold face of its own
        FontMetrics metrics;
    };
    std::vector<Face> faces_;

    const Face* face(int index) const;
};

}  // namespace tr
