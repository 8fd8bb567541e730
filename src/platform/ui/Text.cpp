#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {
constexpr float kMinFontSize = 1;
constexpr float kMaxFontSize = 2000;

float clampSize(float size) {
    return size >= kMinFontSize ? std::min(size, kMaxFontSize) : kMinFontSize;
}
}  // namespace

void Text::setText(std::string text) {
    // Texts come from stores, downloads and players; the screen and the dumps take only UTF-8.
    text = repairUtf8(text);
    if (text == text_) return;
    text_ = std::move(text);
    runs_.reset();
    invalidate();
}

void Text::setFontSize(float size) {
    fontSize_ = clampSize(size);
    runs_.reset();
    invalidate();
}

void Text::setBold(bool on) {
    bold_ = on;
    runs_.reset();
    invalidate();
}

void Text::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    invalidate();
}

void Text::setWrap(bool on) {
    wrap_ = on;
    invalidate();
}

void Text::setLineSpacing(float spacing) {
    lineSpacing_ = spacing >= 0 ? spacing : 0;
    invalidate();
}

void Text::setAutoSize(bool on) {
    autoSize_ = on;
    invalidate();
}

void Text::setMinSize(float size) {
    minSize_ = clampSize(size);
    invalidate();
}

void Text::setMaxSize(float size) {
    maxSize_ = clampSize(size);
    invalidate();
}

void Text::setRichText(bool on) {
    richText_ = on;
    runs_.reset();
    invalidate();
}

void Text::setFont(std::string file) {
    fontFile_ = std::move(file);
    invalidate();
}

const std::vector<TextRun>& Text::runs() const {
    if (!runs_) {
        if (richText_)
            runs_ = parseRichText(text_, fontSize_, bold_);
        else if (text_.empty())
            runs_.emplace();
        else
            runs_ = std::vector<TextRun>{{text_, std::nullopt, fontSize_, bold_}};
    }
    return *runs_;
}

const TextLayout& Text::layout(FontCache& fonts, float pixelsPerUnit) {
    Vec2 box = rect().size();
    if (layout_ && layoutFonts_ == &fonts && layoutBox_ == box && layoutScale_ == pixelsPerUnit)
        return *layout_;
    TextLayoutSettings settings;
    settings.box = box;
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.lineSpacing = lineSpacing_;
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.fontFile = fontFile_;
    settings.autoSize = autoSize_;
    settings.minSize = minSize_;
    settings.maxSize = maxSize_;
    layout_ = layoutText(fonts, runs(), fontSize_, settings);
    layoutFonts_ = &fonts;
    layoutBox_ = box;
    layoutScale_ = pixelsPerUnit;
    return *layout_;
}

void Text::draw(const UiDrawContext& context, float groupAlpha) {
    if (text_.empty()) return;
    Color base = drawColor(groupAlpha);
    if (base.a <= 0) return;
    float ppu = context.pixelsPerUnit > 0 ? context.pixelsPerUnit : 1;
    const TextLayout& laid = layout(context.renderer.fonts(), ppu);
    const std::vector<TextRun>& styled = runs();
    Rect box = rect().localRect();
    // Glyph space is pixels at the font's size with y down, from the box's top left.
    Affine toScreen = localToScreen(context) * Affine::translate({box.x, box.y + box.h}) *
                      Affine::scale({1 / ppu, -1 / ppu});
    Color tint = this->tint();
    for (const PlacedGlyph& g : laid.glyphs) {
        Color c = base;
        if (const auto& own = styled[size_t(g.run)].color)
            c = {own->r * tint.r, own->g * tint.g, own->b * tint.b, own->a * base.a};
        context.renderer.drawGlyph(g.font, g.codepoint, toScreen * Affine::translate(g.origin * ppu), c);
    }
}

}  // namespace tr
