#pragma once
// The desktop's font engine: TrueType and OpenType files through the SDL font library, each glyph
// rendered antialiased on its own.

#include <memory>

#include "platform/render/GlyphSource.h"

namespace tr {

class SdlGlyphSource final : public GlyphSource {
  public:
    SdlGlyphSource();
    ~SdlGlyphSource() override;
    SdlGlyphSource(const SdlGlyphSource&) = delete;
    SdlGlyphSource& operator=(const SdlGlyphSource&) = delete;

    int open(const std::string& path, int pixelSize, bool embolden, std::string& error) override;
    FontMetrics metrics(int face) const override;
    GlyphMetrics glyphMetrics(int face, char32_t codepoint) override;
    float kerning(int face, char32_t left, char32_t right) override;
    GlyphCoverage draw(int face, char32_t codepoint, const GlyphMetrics& metrics) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tr
