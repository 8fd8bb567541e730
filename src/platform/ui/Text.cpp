/*
 * Turns a string into styled runs, the runs into a layout, and the layout into glyphs on the
 * screen. Runs and layout are built on first use and kept: a setter that affects the runs drops
 * both, one that affects only their arrangement drops just the layout. draw() then takes one of
 * three routes: glyphs rasterised anew at a stepped scale, one whole label when nothing is turned
 * or stretched, or glyph by glyph through the full transform.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {
constexpr float kMinFontSize = 1;
constexpr float kMaxFontSize = 2000;
// How far from exact a scale may be and still count as uniform, unturned or 1.
constexpr float kScaleTolerance = 1e-3f;

float clampSize(float size) {
    // Written so that NaN fails the comparison and becomes the minimum.
    return size >= kMinFontSize ? std::min(size, kMaxFontSize) : kMinFontSize;
}
}  // namespace

void Text::setText(std::string text) {
    // Texts come from stores, downloads and players; the screen and the dumps take only UTF-8.
    text = repairUtf8(text);
    // Compared after the repair, so setting the same text each frame keeps the cached runs and
    // layout.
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

void Text::setScaleStep(float step) {
    // Nothing is invalidated, since the step is read only while drawing.
    scaleStep_ = step > 0 ? step : 0;
}

void Text::setFont(std::string file) {
    fontFile_ = std::move(file);
    invalidate();
}

const std::vector<TextRun>& Text::runs() const {
    if (!runs_) {
        // Without tags the whole string is one run with no colour of its own; an empty string
        // gives no runs.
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
    // The font cache, box and scale can change without a setter being called, so they are compared
    // here; the other inputs reset layout_ when they are set.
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
    Rect box = rect().localRect();
    // Glyph space is pixels at the font's size with y down, from the box's top left.
    Affine toScreen = localToScreen(context) * Affine::translate({box.x, box.y + box.h}) *
                      Affine::scale({1 / ppu, -1 / ppu});
    // A false return has drawn nothing, so the routes below can still draw the whole text.
    if (scaleStep_ > 0 && drawAtScale(context, laid, toScreen, ppu, base)) return;
    // The test is exact: the slightest turn or stretch goes to the loop at the end.
    if (toScreen.a == 1 && toScreen.b == 0 && toScreen.c == 0 && toScreen.d == 1) {
        // Upright at its own size: one label, its fade kept apart so that fading it makes no new
        // picture.
        label_.clear();
        for (const PlacedGlyph& g : laid.glyphs)
            label_.push_back(LabelGlyph{g.font, g.codepoint, toScreen.apply(g.origin * ppu),
                                        glyphColor(g, base.withAlpha(1))});
        context.renderer.drawLabel(label_, base.a);
        return;
    }
    for (const PlacedGlyph& g : laid.glyphs)
        context.renderer.drawGlyph(g.font, g.codepoint, toScreen * Affine::translate(g.origin * ppu),
                                   glyphColor(g, base));
}

Color Text::glyphColor(const PlacedGlyph& glyph, Color base) const {
    // A run's own colour replaces the label's, yet still takes the tint, and its alpha is
    // multiplied by the base's: 0.5 under a base of 0.5 draws at 0.25. The run index fits runs()
    // because each setter that drops the runs drops the layout too.
    const auto& own = runs()[size_t(glyph.run)].color;
    if (!own) return base;
    Color tint = this->tint();
    return {own->r * tint.r, own->g * tint.g, own->b * tint.b, own->a * base.a};
}

bool Text::drawAtScale(const UiDrawContext& context, const TextLayout& laid, const Affine& toScreen,
                       float ppu, Color base) {
    // Glyph space to the screen: a turn times `scale` (glyph pixels at the laid-out size).
    float scale = std::hypot(toScreen.a, toScreen.b);
    // Refuses a zero or NaN scale, axes of unequal length, axes not at right angles, and
    // mirroring. The tolerances are multiplied by the scale so that they stay relative to it.
    if (!(scale > 0) || std::fabs(std::hypot(toScreen.c, toScreen.d) - scale) > kScaleTolerance * scale ||
        std::fabs(toScreen.a * toScreen.c + toScreen.b * toScreen.d) > kScaleTolerance * scale * scale ||
        toScreen.a * toScreen.d - toScreen.b * toScreen.c < 0)
        return false;
    // Steps are counted from 1: with a step of 0.25, a scale of 1.3 becomes 1.25. A scale of 0.1
    // would round to 0, which the next line refuses, as it does a scale that is already 1.
    float stepped = 1 + std::round((scale - 1) / scaleStep_) * scaleStep_;
    if (std::fabs(scale - 1) < kScaleTolerance || !(stepped > 0)) return false;
    Affine turn{toScreen.a / scale, toScreen.b / scale, toScreen.c / scale, toScreen.d / scale, 0, 0};
    // Entries within the tolerance of 0, 1 or -1 are made exact, so that rounding noise doesn't
    // defeat the comparison with zero below.
    for (float* v : {&turn.a, &turn.b, &turn.c, &turn.d})
        if (std::fabs(std::fabs(*v) - std::round(std::fabs(*v))) < kScaleTolerance) *v = std::round(*v);
    bool upright = turn.b == 0 && turn.c == 0;
    // Steps grow about the box's middle; the glyphs of each step sit on its own baseline.
    Rect box = rect().localRect();
    Vec2 middle{box.w * ppu / 2, box.h * ppu / 2};
    FontCache& fonts = context.renderer.fonts();
    for (const PlacedGlyph& g : laid.glyphs) {
        // A glyph laid out at 20 pixels and stepped to 1.25 is taken from the 25 pixel font.
        FontId font = fonts.resized(g.font, int(std::lround(float(fonts.pixelSize(g.font)) * stepped)));
        // The layout stores the top of the glyph's face; adding the ascent gives back the
        // baseline, which is what must line up between the two sizes.
        float baseline = g.origin.y * ppu + fonts.metrics(g.font).ascent;
        // toScreen multiplies by the true scale again, so it is divided out here. A glyph 10
        // pixels from the middle, at scale 1.3 stepped to 1.25, goes to 9.62 and lands 12.5 screen
        // pixels away.
        Vec2 pen{middle.x + (g.origin.x * ppu - middle.x) * stepped / scale,
                 middle.y + (baseline - middle.y) * stepped / scale - fonts.metrics(font).ascent / scale};
        Affine at = turn;
        Vec2 onScreen = toScreen.apply(pen);
        // Upright glyphs start on whole pixels so that they are copied without blending; turned
        // ones keep their fraction.
        at.tx = upright ? std::round(onScreen.x) : onScreen.x;
        at.ty = upright ? std::round(onScreen.y) : onScreen.y;
        context.renderer.drawGlyph(font, g.codepoint, at, glyphColor(g, base));
    }
    return true;
}

}  // namespace tr
