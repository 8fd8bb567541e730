#pragma once
// The font engine under a font cache: it opens a font file at one pixel size and answers for single
// code points, with metrics and coverage. Finding files, caching and layout belong to the cache, so
// a backend (the desktop's font library, the browser's canvas) only measures and draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontMetrics.h"

namespace tr {

// One glyph's ink: w * h bytes of coverage (0 clear, 255 solid), rows top to bottom. (left, top) is
// the box's corner from the pen at the top of the line box, x right, y down.
struct GlyphCoverage {
    int w = 0, h = 0;
    float left = 0, top = 0;
    std::vector<std::uint8_t> alpha;

    bool empty() const { return w <= 0 || h <= 0 || alpha.size() != std::size_t(w) * std::size_t(h); }
};

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;

    // A face of the font file at `path`, `pixelSize` pixels high, emboldened by the engine when asked
    // (the file has no bold face of its own). Faces count from 0 in the order opened; -1, with
    // `error` saying why, for a file the engine cannot use.
    virtual int open(const std::string& path, int pixelSize, bool embolden, std::string& error) = 0;
    virtual FontMetrics metrics(int face) const = 0;
    virtual GlyphMetrics glyphMetrics(int face, char32_t codepoint) = 0;
    // Extra advance between two neighbours (usually zero or negative).
    virtual float kerning(int face, char32_t left, char32_t right) = 0;
    // The glyph's coverage; empty for a blank glyph (a space) or one the engine cannot draw.
    virtual GlyphCoverage draw(int face, char32_t codepoint, const GlyphMetrics& metrics) = 0;
};

// The target's own font engine, defined beside each target's glyph source: what a font cache made
// without a source of its own (measuring with no renderer) uses.
std::unique_ptr<GlyphSource> defaultGlyphSource();

}  // namespace tr
