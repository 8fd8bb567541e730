/*
 * Draws a text label through the UI on headless renderers and compares whole frames byte by byte,
 * then drives a label cache directly with hand-made glyph lists. The comparing tests give two rigs
 * the same change, so a difference comes from how the label was drawn or from what an earlier
 * frame left behind. The count of pictures made tells a reused picture from a new one, which
 * pixels alone cannot. The direct test supplies its own create and release callbacks, so it can
 * count live textures and choose the frame numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/LabelCache.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;

// One label on a headless frame of its own, drawn through the UI as the game draws it.
struct LabelRig {
    // Declared before the world, so it is destroyed after it: the UI is given a plain pointer to
    // it.
    std::unique_ptr<SdlRenderer> renderer;
    UiWorld world{270, 480};
    GameObject& node = world.box("Label", {40, 400, 900, 300}, nullptr, false);
    Text& text = node.addComponent<Text>();

    // With `pictures` false the rig gives the reference drawing, glyph by glyph.
    explicit LabelRig(bool pictures = true) : renderer(createHeadlessRenderer(270, 480)) {
        renderer->setLabelPictures(pictures);
        world.ui.setRenderer(renderer.get());
        text.setText("Tap AV 42");
        text.setFontSize(90);
        text.setColor(Color{0.6f, 0.82f, 1, 1});
    }
    std::vector<std::uint8_t> frame() {
        world.step();
        return renderer->readPixels();
    }
};

// Frames of unequal size give 256, one more than two bytes can differ by, so no tolerance accepts
// them.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

// Alpha is ignored: an opaque black pixel counts as no ink.
int inkedPixels(const std::vector<std::uint8_t>& rgba) {
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] | rgba[i + 1] | rgba[i + 2]) ++count;
    return count;
}

using Change = std::function<void(LabelRig&)>;
struct Case {
    const char* what;
    Change change;
};

const Case kChanges[] = {
    {"plain", [](LabelRig&) {}},
    {"other text", [](LabelRig& r) { r.text.setText("Tap AV 43"); }},
    {"other colour", [](LabelRig& r) { r.text.setColor(Color{1, 0.82f, 0.4f, 1}); }},
    {"translucent", [](LabelRig& r) { r.text.setColor(Color{1, 1, 1, 0.5f}); }},
    {"two colours", [](LabelRig& r) { r.text.setText("<color=#E63946>Tap</color> AV <color=#2A9D8F>42</color>"); }},
    {"resized box", [](LabelRig& r) { r.node.rect().setSizeDelta({600, 300}); }},
    {"other size", [](LabelRig& r) { r.text.setFontSize(60); }},
    {"faded group", [](LabelRig& r) { r.node.addComponent<CanvasGroup>().setAlpha(0.4f); }},
};

TEST(LabelPictures, LookLikeTheirGlyphsDrawnOneByOne) {
    for (const Case& c : kChanges) {
        LabelRig pictured, glyphs(false);
        c.change(pictured), c.change(glyphs);
        auto a = pictured.frame(), b = glyphs.frame();
        // Two blank frames would also agree, so the label must really have left ink.
        EXPECT_GT(inkedPixels(a), 200) << c.what;
        // Blending a picture rounds a level or two apart from blending its glyphs one by one.
        EXPECT_LE(largestDifference(a, b), 3) << c.what;
        // Shows that the first rig did go through a picture; otherwise both could have drawn
        // glyphs.
        EXPECT_GE(pictured.renderer->labels()->made(), 1u) << c.what;
    }
}

TEST(LabelPictures, AChangeShowsInTheFrameThatMakesIt) {
    for (const Case& c : kChanges) {
        LabelRig changed, fresh;
        // Puts the unchanged label in the cache first. The fresh rig never had it, so exact
        // equality rules out a stale picture.
        changed.frame();
        c.change(changed), c.change(fresh);
        EXPECT_EQ(changed.frame(), fresh.frame()) << c.what;
    }
}

TEST(LabelPictures, ALabelShownAgainIsNotMadeAgain) {
    LabelRig rig;
    rig.frame();
    std::size_t made = rig.renderer->labels()->made();
    auto shown = rig.frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rig.frame(), shown);
    rig.node.addComponent<CanvasGroup>().setAlpha(0.5f);  // a fade is applied to the same picture
    rig.frame();
    EXPECT_EQ(rig.renderer->labels()->made(), made);
    rig.text.setText("Tap AV 43");
    rig.frame();
    EXPECT_EQ(rig.renderer->labels()->made(), made + 1);
}

TEST(LabelPictures, TheCacheStaysWithinItsBounds) {
    // A counter running through thousands of values: every frame shows a label never seen before.
    LabelRig rig;
    const LabelCache& labels = *rig.renderer->labels();
    std::size_t mostEntries = 0, mostTexels = 0;
    // The steps of 7 run from 100000 to 110493 without a repeat, so exactly 1500 pictures must be
    // made. The peaks are taken after every step because the final size would hide an earlier
    // overshoot.
    for (int i = 0; i < 1500; ++i) {
        rig.text.setText(std::to_string(100000 + i * 7));
        rig.world.step();
        mostEntries = std::max(mostEntries, labels.size());
        mostTexels = std::max(mostTexels, labels.texels());
    }
    EXPECT_EQ(labels.made(), 1500u);
    EXPECT_LE(mostEntries, LabelCache::Limits{}.entries);
    EXPECT_LE(mostTexels, LabelCache::Limits{}.texels);
    // The last one still shows as it should after all that.
    LabelRig fresh;
    fresh.text.setText(rig.text.text());
    EXPECT_EQ(rig.frame(), fresh.frame());
}

TEST(LabelPictures, TexelsBoundTheCacheAndWhatAFrameDrawsStays) {
    auto renderer = createHeadlessRenderer(64, 64);
    ASSERT_NE(renderer, nullptr);
    FontId font = renderer->fonts().font(24);
    int alive = 0;
    // The callbacks hold `renderer` and `alive` by reference, so both are declared before the
    // cache. The test makes 40 labels in all, fewer than the 100 entries allowed, which leaves the
    // 3000 texels as the tighter bound.
    LabelCache labels(
        renderer->fonts(),
        [&](int w, int h, const std::vector<std::uint8_t>& rgba) {
            ++alive;
            return renderer->createTexture(w, h, rgba);
        },
        [&](TextureId t) {
            --alive;
            renderer->releaseTexture(t);
        },
        LabelCache::Limits{100, 3000});
    auto label = [&](char32_t a, char32_t b) {
        return std::vector<LabelGlyph>{{font, a, {0, 0}, Color::white()}, {font, b, {20, 0}, Color::white()}};
    };
    // Each letter gets its own frame, 1 to 26, so earlier pictures may be dropped. The loop leaves
    // `frame` at 27, and the next twelve labels all share it.
    std::uint64_t frame = 1;
    for (char32_t c = 'A'; c <= 'Z'; ++c, ++frame) {
        EXPECT_TRUE(labels.get(label(c, 'x'), frame).texture.valid());
        EXPECT_LE(labels.texels(), 3000u);
        EXPECT_EQ(alive, int(labels.size()));
    }
    EXPECT_LT(labels.size(), 26u);
    // Within one frame nothing it drew goes, over the bound if it must.
    std::vector<TextureId> drawn;
    for (char32_t c = 'a'; c <= 'l'; ++c)
        drawn.push_back(labels.get(label(c, 'W'), frame).texture);
    for (TextureId t : drawn)
        EXPECT_TRUE(renderer->textureSize(t).w > 0);
    EXPECT_GT(labels.texels(), 3000u);
    labels.get(label('Q', 'q'), frame + 1);
    EXPECT_LE(labels.texels(), 3000u);
    // Pictures no frame has drawn for a while go when the next one is made.
    labels.get(label('Z', 'z'), frame + 2 + LabelCache::Limits{}.idleFrames);
    // The label before this one was last drawn in frame 28 and this call is at 29 + idleFrames, so
    // even the newest old picture has been idle for idleFrames + 1 frames.
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(alive, 1);
}

}  // namespace
}  // namespace tr
