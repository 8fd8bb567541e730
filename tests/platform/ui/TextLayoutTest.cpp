/*
 * Checks how styled text is broken into lines, sized and placed in a box, using font measurements
 * alone. Most tests fill in a TextLayoutSettings, run it through lay(), and read back lines,
 * glyphs, content size and the fits flag. The last test goes through a Text component instead, to
 * check that it lays itself out again when its box changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/FontCache.h"
#include "platform/render/Utf8.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace tr {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    FontCache fonts;  // measures without a renderer

    // The same size serves as the base for parsing tags and for the layout, so tagged sizes keep
    // their proportion to it.
    TextLayout lay(const std::string& text, float size, TextLayoutSettings s) {
        return layoutText(fonts, parseRichText(text, size, false), size, s);
    }
    // Each line's glyphs as UTF-8 (spaces are not glyphs).
    static std::vector<std::string> lineTexts(const TextLayout& l) {
        std::vector<std::string> out;
        for (const TextLine& line : l.lines) {
            std::string s;
            // Lines do not own glyphs: each names a range in the layout's one shared glyph array.
            for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
                s += encodeUtf8(l.glyphs[size_t(g)].codepoint);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheBoxWidth) {
    TextLayoutSettings s;
    s.box = {260, 400};
    s.alignment = TextAlignment::TopLeft;
    TextLayout l = lay("the quick brown fox jumps", 40, s);
    ASSERT_GT(l.lines.size(), 1u);
    std::string joined;
    for (const std::string& t : lineTexts(l))
        joined += t;
    EXPECT_EQ(joined, "thequickbrownfoxjumps");  // nothing lost, words never split
    for (const TextLine& line : l.lines)
        EXPECT_LE(line.width, 260.01f);
    EXPECT_TRUE(l.fits);
    // Baselines are measured downwards from the top of the box, so later lines have larger values.
    for (size_t i = 1; i < l.lines.size(); ++i)
        EXPECT_GT(l.lines[i].baseline, l.lines[i - 1].baseline);
}

TEST_F(TextLayoutTest, SingleLineModeBreaksOnlyAtNewlines) {
    TextLayoutSettings s;
    s.box = {100, 400};
    s.wrap = false;
    TextLayout l = lay("one two three\nfour", 40, s);
    EXPECT_EQ(lineTexts(l), (std::vector<std::string>{"onetwothree", "four"}));
    // The box is only 100 wide. Without wrapping the long line runs past it, and the layout
    // reports the overflow rather than breaking the line.
    EXPECT_GT(l.contentSize.x, 100);
    EXPECT_FALSE(l.fits);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    TextLayoutSettings s;
    // The box is roomy enough that only the newline makes a second line.
    s.box = {1000, 1000};
    TextLayout single = lay("a\nb", 40, s);
    s.lineSpacing = 2;
    TextLayout doubled = lay("a\nb", 40, s);
    float gap1 = single.lines[1].baseline - single.lines[0].baseline;
    float gap2 = doubled.lines[1].baseline - doubled.lines[0].baseline;
    EXPECT_NEAR(gap2, 2 * gap1, 0.01f);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    TextLayoutSettings s;
    s.box = {400, 150};
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 300;
    TextLayout l = lay("WINNER <b>takes</b> all", 40, s);
    EXPECT_TRUE(l.fits);
    EXPECT_GT(l.fontSize, 10);
    EXPECT_LT(l.fontSize, 300);
    EXPECT_LE(l.contentSize.x, 400.01f);
    EXPECT_LE(l.contentSize.y, 150.01f);
    // One size up no longer fits.
    TextLayoutSettings larger = s;
    // Equal limits pin the search to a single size, one above the size chosen before. If that
    // overflows, the first result really was the largest in steps of one.
    larger.minSize = larger.maxSize = l.fontSize + 1;
    EXPECT_FALSE(lay("WINNER <b>takes</b> all", 40, larger).fits);

    // Nothing fits a tiny box: the minimum is used.
    s.box = {5, 5};
    // The minimum is returned even though the text overflows at that size, so a result from
    // auto-sizing is no proof of a fit.
    EXPECT_EQ(lay("WINNER", 40, s).fontSize, 10);
    // A short text in a big box stops at the maximum.
    s.box = {5000, 5000};
    EXPECT_EQ(lay("0", 40, s).fontSize, 300);
}

TEST_F(TextLayoutTest, AutoSizeScalesTaggedSizesWithIt) {
    TextLayoutSettings s;
    s.box = {300, 300};
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 100;
    // Whatever size is chosen, b must stay at 20 / 40 = 0.5 of a. Each glyph carries its own font,
    // so the ratio shows in the ascents.
    TextLayout l = lay("a<size=20>b</size>", 40, s);  // the tag is half the base size
    ASSERT_EQ(l.glyphs.size(), 2u);
    FontMetrics big = fonts.metrics(l.glyphs[0].font), small = fonts.metrics(l.glyphs[1].font);
    EXPECT_NEAR(small.ascent / big.ascent, 0.5f, 0.06f);
}

TEST_F(TextLayoutTest, NineWayAlignmentPlacesTheBlockInTheBox) {
    struct Case {
        TextAlignment a;
        float hx, vy;  // 0 = left/top, 0.5 = centre, 1 = right/bottom
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, 0, 0},
        {TextAlignment::TopCenter, 0.5f, 0},
        {TextAlignment::TopRight, 1, 0},
        {TextAlignment::MiddleLeft, 0, 0.5f},
        {TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {TextAlignment::MiddleRight, 1, 0.5f},
        {TextAlignment::BottomLeft, 0, 1},
        {TextAlignment::BottomCenter, 0.5f, 1},
        {TextAlignment::BottomRight, 1, 1},
    };
    for (const Case& c : cases) {
        TextLayoutSettings s;
        s.box = {600, 300};
        s.alignment = c.a;
        TextLayout l = lay("Hi", 40, s);
        ASSERT_EQ(l.lines.size(), 1u);
        const TextLine& line = l.lines[0];
        EXPECT_NEAR(l.glyphs[0].origin.x, (600 - line.width) * c.hx, 0.01f) << int(c.a);
        // The same rule vertically: a block 60 high would have its top at 0, 120 or 240.
        EXPECT_NEAR(line.top, (300 - l.contentSize.y) * c.vy, 0.01f) << int(c.a);
    }
}

TEST(TextLabel, KeepsItsStringAsSetAndRelaysOutWhenTheBoxChanges) {
    Engine engine;
    FontCache fonts;
    auto& label = engine.scene().create("Label").addComponent<Text>();
    label.rect().setSizeDelta({2000, 200});
    label.setText("<color=#FF0000>12</color> taps");
    EXPECT_EQ(label.text(), "<color=#FF0000>12</color> taps");
    // The coloured "12" is one run and the plain " taps" the other; text() still returns the tags.
    EXPECT_EQ(label.runs().size(), 2u);
    EXPECT_EQ(label.layout(fonts).lines.size(), 1u);
    // Only the box changes here. The next layout() call must notice that by itself instead of
    // returning the earlier single line.
    label.rect().setSizeDelta({60, 2000});
    EXPECT_GT(label.layout(fonts).lines.size(), 1u);
    // A label is not a raycast target by default, so text lying on a control does not take its
    // touches.
    EXPECT_FALSE(label.raycastTarget());
}

}  // namespace
}  // namespace tr
