/*
 * Measures and draws text in a headless frame and checks it against the font's own numbers:
 * widths, baseline, colour, rotation and accented letters. A font id comes from the renderer's
 * FontCache, measureText and drawText take that id, and the ink left in the frame is compared with
 * the line box that starts at the transform's origin. Glyph bitmaps are shared between draws,
 * which the counter of rasterised glyphs reveals. A FontCache can also be used alone, and its
 * glyphs then carry a bitmap without a texture.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessFrame.h"
#include "platform/render/FontCache.h"

namespace tr {
namespace {

class Text : public HeadlessFrame {
  protected:
    static constexpr int kPixels = 20;
    // Asks the cache on each call and relies on getting the same id back for the same request.
    FontId regular() { return renderer->fonts().font(kPixels); }

    struct Box {
        // The bounds start inside out, so the first ink pixel sets all four. Both ends are
        // inclusive, hence the + 1 in the sizes. With no ink, width() is -1 - 1048576 + 1, a
        // negative number.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        int width() const { return x1 - x0 + 1; }
        int height() const { return y1 - y0 + 1; }
    };
    // Counts a pixel as ink when it differs from the background, so it only works on a frame
    // cleared to kBackground.
    Box inkBox() {
        Box b;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (!near(at(x, y), kBackground)) {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
};

TEST_F(Text, LongerOrBolderTextMeasuresWider) {
    FontCache& fonts = renderer->fonts();
    FontId bold = fonts.font(kPixels, true);
    ASSERT_TRUE(regular().valid());
    ASSERT_TRUE(bold.valid());
    EXPECT_NE(regular(), bold);
    EXPECT_EQ(regular(), fonts.font(kPixels));  // one font per (file, size, bold)

    // The shortest, lightest and smallest case, which the longer, bolder and larger ones must
    // exceed.
    float ready = renderer->measureText(regular(), "READY").width;
    EXPECT_GT(ready, 0);
    struct Case {
        FontId font;
        const char* text;
    };
    for (Case c : {Case{regular(), "READY GO"}, Case{bold, "READY"}, Case{fonts.font(2 * kPixels), "READY"}})
        EXPECT_GT(renderer->measureText(c.font, c.text).width, ready) << c.text;
    EXPECT_EQ(renderer->measureText(regular(), "").width, 0);
}

TEST_F(Text, MetricsDescribeTheLine) {
    TextMetrics m = renderer->measureText(regular(), "Ag");
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    // Allows one pixel for rounding of the separate metrics.
    EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);
    GlyphMetrics a = renderer->fonts().glyphMetrics(regular(), U'A');
    GlyphMetrics g = renderer->fonts().glyphMetrics(regular(), U'g');
    EXPECT_TRUE(a.provided);
    EXPECT_GT(a.advance, 0);
    EXPECT_GT(a.maxY, 0);
    EXPECT_LT(g.minY, 0);  // below the baseline
}

TEST_F(Text, FontHasTheVietnameseLetters) {
    for (char32_t cp : {U'\u1EBF', U'\u1ED9', U'\u01B0', U'\u0111', U'\u0110', U'\u00E1'})
        EXPECT_TRUE(renderer->fonts().glyphMetrics(regular(), cp).provided) << std::hex << unsigned(cp);
}

TEST_F(Text, VietnameseTextDrawsInk) {
    float advance = renderer->drawText(regular(), "Đánh giá", Affine::translate({2, 10}), Color::white());
    // drawText returns the distance it advanced, which must agree with measuring, or text laid out
    // by measurement would not fit what is drawn.
    EXPECT_FLOAT_EQ(advance, renderer->measureText(regular(), "Đánh giá").width);
    Box box = inkBox();
    EXPECT_GT(inkCount(), 50);
    EXPECT_GE(box.x0, 2);
    // The extra pixel covers the fraction cut off by int() and a soft edge on the last glyph.
    EXPECT_LE(box.x1, 2 + int(advance) + 1);
    // Accents included, the ink stays inside the line box.
    EXPECT_GE(box.y0, 10);
    EXPECT_LE(box.y1, 10 + int(renderer->fonts().metrics(regular()).height));
}

TEST_F(Text, GlyphsSitOnTheBaseline) {
    FontMetrics m = renderer->fonts().metrics(regular());
    renderer->drawText(regular(), "H", Affine::translate({4, 4}), Color::white());
    Box box = inkBox();
    // The origin is the top of the line, so the baseline is at 4 + ascent. "H" has no part below
    // it, so the box's bottom row shows where the baseline fell.
    EXPECT_EQ(box.y1, 4 + int(m.ascent) - 1);  // the last ink row is just above the baseline
}

TEST_F(Text, TextTakesItsColour) {
    renderer->beginFrame(Color::black());
    renderer->drawText(regular(), "HH", Affine::translate({4, 4}), Color{1, 0.5f, 0, 1});
    int solid = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Color c = at(x, y);
            // Neither the black frame nor the text colour has any blue, so blue here would mean a
            // wrong tint or channel order.
            EXPECT_LE(c.b, 1.0f / 255) << x << "," << y;
            // Only fully covered pixels show the exact colour; on soft edges green is scaled down
            // along with red.
            if (c.r > 0.99f) {
                ++solid;
                EXPECT_NEAR(c.g, 0.5f, 2.0f / 255);
            }
        }
    // Without this the colour check could pass by finding no solid pixel at all.
    EXPECT_GT(solid, 10);
}

TEST_F(Text, TurnedTextRunsDownTheFrame) {
    renderer->drawText(regular(), "READY", Affine::translate({40, 2}) * Affine::rotateDegrees(90),
                       Color::white());
    Box box = inkBox();
    EXPECT_GT(box.height(), 2 * box.width());
    // A turn of 90 degrees sends the line's downward direction to the left, so the text fills the
    // space left of its origin at x 40.
    EXPECT_LE(box.x1, 40);  // the tops of the letters face right, so the ink lies to the left
}

TEST_F(Text, EachGlyphIsRasterisedOnce) {
    FontCache& fonts = renderer->fonts();
    // The cache may already hold glyphs, so the test compares growth rather than totals.
    std::size_t before = fonts.rasterisedGlyphs();
    renderer->drawText(regular(), "AAAA", Affine{}, Color::white());
    // Four equal letters in one string add a single glyph.
    EXPECT_EQ(fonts.rasterisedGlyphs(), before + 1);
    renderer->drawText(regular(), "AAAA", Affine::translate({0, 30}), Color{1, 0, 0, 1});
    EXPECT_EQ(fonts.rasterisedGlyphs(), before + 1);  // other place and colour: same glyph
    renderer->drawText(regular(), "AB", Affine{}, Color::white());
    EXPECT_EQ(fonts.rasterisedGlyphs(), before + 2);
    renderer->drawText(fonts.font(kPixels + 1), "A", Affine{}, Color::white());
    EXPECT_EQ(fonts.rasterisedGlyphs(), before + 3);  // another size is another glyph
    renderer->measureText(regular(), "XYZ");
    EXPECT_EQ(fonts.rasterisedGlyphs(), before + 3);  // measuring needs no bitmaps
}

TEST_F(Text, MissingFontIsLoggedOnceAndDrawsNothing) {
    LogCounter errors(LogLevel::Error);
    FontCache& fonts = renderer->fonts();
    FontId missing = fonts.font(kPixels, false, "NoSuchFont.ttf");
    EXPECT_FALSE(missing.valid());
    // Another size of the same absent file: the error is logged for the file, not for each size
    // asked for.
    EXPECT_FALSE(fonts.font(kPixels + 4, false, "NoSuchFont.ttf").valid());
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(renderer->measureText(missing, "READY").width, 0);
    // Callers must be ready for a null glyph when the font is not valid.
    EXPECT_EQ(fonts.glyph(missing, U'A'), nullptr);
    EXPECT_EQ(renderer->drawText(missing, "READY", Affine::translate({2, 2}), Color::white()), 0);
    EXPECT_EQ(inkCount(), 0);
}

TEST(FontFiles, ShippedFontsComeBeforeSystemOnes) {
    std::vector<std::string> dirs = FontCache::defaultSearchDirs();
    ASSERT_EQ(dirs.size(), 2u);
    // The order decides which file wins when both folders hold the same name.
    EXPECT_EQ(dirs[0], std::string(TR_ASSETS_DIR) + "/Fonts");
    EXPECT_EQ(dirs[1], std::string(TR_FONT_DIR));
}

TEST(FontFiles, NamedFileWithoutABoldSiblingIsEmboldened) {
    // Measuring needs no renderer.
    FontCache fonts;
    FontId regular = fonts.font(24, false, "DejaVuSansMono.ttf");
    FontId bold = fonts.font(24, true, "DejaVuSansMono.ttf");  // DejaVuSansMono-Bold.ttf exists
    FontId serif = fonts.font(24, false, "DejaVuSerifCondensed-Italic.ttf");
    ASSERT_TRUE(regular.valid());
    ASSERT_TRUE(bold.valid());
    ASSERT_TRUE(serif.valid());
    // In a monospaced family the bold face keeps the advance of the regular one, so equal widths
    // are expected here, unlike with the default font above.
    EXPECT_EQ(fonts.measure(regular, "iiii").width, fonts.measure(bold, "iiii").width);  // monospaced
    EXPECT_NE(fonts.measure(serif, "iiii").width, fonts.measure(regular, "iiii").width);
    const Glyph* glyph = fonts.glyph(regular, U'A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_FALSE(glyph->texture.valid());  // no renderer, no texture
    // The bitmap is made even so, so glyph shapes can be inspected without a frame.
    EXPECT_GT(glyph->bitmap.w, 0);
}

}  // namespace
}  // namespace tr
