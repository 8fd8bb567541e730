#pragma once
// A rich text label. It keeps its string exactly as set and parses the tags only to draw them;
// the layout is rebuilt when the text, the style or the box changes.

#include <optional>
#include <string>
#include <vector>

#include "platform/render/LabelGlyph.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace tr {

class FontCache;

class Text : public Graphic {
  public:
    Text() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Canvas units.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    bool bold() const { return bold_; }
    void setBold(bool on);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    // Off: lines break only at '\n' and may run past the box.
    bool wrap() const { return wrap_; }
    void setWrap(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    float minSize() const { return minSize_; }
    void setMinSize(float size);
    float maxSize() const { return maxSize_; }
    void setMaxSize(float size);
    // Off: tags are shown as typed (an input field's text).
    bool richText() const { return richText_; }
    void setRichText(bool on);
    // 0: drawn scaled as the label's node is (its glyphs stretched). Above 0: a scale other than
    // 1 is drawn to the nearest step of this size from 1, from glyphs rasterised at that size and
    // copied unstretched (a count that pops on every tap).
    float scaleStep() const { return scaleStep_; }
    void setScaleStep(float step);
    // A font file name in the fonts folders; empty for the default family.
    const std::string& font() const { return fontFile_; }
    void setFont(std::string file);

    const std::vector<TextRun>& runs() const;
    // The layout for the current box at `pixelsPerUnit`, cached until something changes.
    const TextLayout& layout(FontCache& fonts, float pixelsPerUnit = 1);

    void draw(const UiDrawContext& context, float groupAlpha) override;

  private:
    void invalidate() { layout_.reset(); }
    // Draws the glyphs at their size times `scale`, one screen pixel per glyph pixel; false when
    // `toScreen` is not a uniform scale with a turn, which is then drawn stretched.
    Color glyphColor(const PlacedGlyph& glyph, Color base) const;
    bool drawAtScale(const UiDrawContext& context, const TextLayout& laid, const Affine& toScreen, float ppu,
                     Color base);

    std::string text_;
    float fontSize_ = 36;
    bool bold_ = false;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool wrap_ = true;
    float lineSpacing_ = 1;
    bool autoSize_ = false;
    float minSize_ = 10, maxSize_ = 72;
    bool richText_ = true;
    std::string fontFile_;
    float scaleStep_ = 0;

    mutable std::optional<std::vector<TextRun>> runs_;
    std::optional<TextLayout> layout_;
    std::vector<LabelGlyph> label_;  // kept, so drawing allocates nothing
    FontCache* layoutFonts_ = nullptr;
    Vec2 layoutBox_;
    float layoutScale_ = 0;
};

}  // namespace tr
