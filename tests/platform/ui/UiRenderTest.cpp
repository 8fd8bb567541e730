#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;

void expectColor(Color got, Color want) {
    constexpr float kTolerance = 3.0f / 255;
    EXPECT_NEAR(got.r, want.r, kTolerance);
    EXPECT_NEAR(got.g, want.g, kTolerance);
    EXPECT_NEAR(got.b, want.b, kTolerance);
}

class UiRender : public ::testing::Test {
  protected:
    std::unique_ptr<SdlRenderer> renderer = createHeadlessRenderer(540, 960);
    UiWorld world;
    const Color red = *Color::parse("#E63946");

    void SetUp() override {
        ASSERT_NE(renderer, nullptr);
        world.ui.setRenderer(renderer.get());
    }
    Color at(Vec2 canvasPoint) {
        Vec2 p = world.screenOf(canvasPoint);
        return renderer->pixelAt(int(p.x), int(p.y));
    }
};

TEST_F(UiRender, AButtonShowsItsColourAndItsPressedTint) {
    GameObject& node = world.box("Play", {240, 860, 600, 200});
    node.getComponent<Image>()->setColor(red);
    auto& button = node.addComponent<Button>();
    world.step();
    expectColor(at({540, 960}), red);
    expectColor(at({100, 100}), Color::black());  // the clear colour around it

    world.input().pointerDown(1, world.screenOf({540, 960}));
    world.step();
    Color tint = button.pressedColor();
    expectColor(at({540, 960}), {red.r * tint.r, red.g * tint.g, red.b * tint.b, 1});
    world.input().pointerUp(1);
    world.step();
    expectColor(at({540, 960}), red);
}

TEST_F(UiRender, AMaskClipsWhatLiesInsideItsNodeToItsRectangle) {
    GameObject& view = world.box("View", {100, 1000, 800, 400});
    view.getComponent<Image>()->setColor(Color::black());
    auto& mask = view.addComponent<RectMask>();
    // A child hanging out of the view's bottom edge, and one wholly below it.
    world.box("Across", {0, -100, 800, 200}, &view).getComponent<Image>()->setColor(red);
    world.box("Below", {0, -400, 800, 200}, &view).getComponent<Image>()->setColor(red);
    world.step();
    expectColor(at({500, 1050}), red);            // the part inside
    expectColor(at({500, 950}), Color::black());  // the part outside: the clear colour
    expectColor(at({500, 700}), Color::black());
    mask.setEnabled(false);
    world.step();
    expectColor(at({500, 950}), red);
    expectColor(at({500, 700}), red);
}

TEST_F(UiRender, GroupOpacityMultipliesDownAndZeroDrawsNothing) {
    GameObject& panel = world.box("Panel", {0, 0, 1080, 1920}, nullptr, false);
    auto& group = panel.addComponent<CanvasGroup>();
    world.box("Square", {440, 860, 200, 200}, &panel).getComponent<Image>()->setColor(Color::white());
    group.setAlpha(0.5f);
    world.step();
    expectColor(at({540, 960}), {0.5f, 0.5f, 0.5f, 1});
    group.setAlpha(0);
    world.step();
    expectColor(at({540, 960}), Color::black());
}

TEST_F(UiRender, AFilledBarShowsOnlyItsAmountAndRoundedCornersAreCut) {
    auto& bar = *world.box("Bar", {0, 900, 1000, 100}).getComponent<Image>();
    bar.setType(Image::Type::Filled);
    bar.setFillAmount(0.5f);
    auto& pill = *world.box("Pill", {0, 1200, 400, 200}).getComponent<Image>();
    pill.setCornerRadius(100);
    world.step();
    expectColor(at({250, 950}), Color::white());
    expectColor(at({750, 950}), Color::black());
    expectColor(at({200, 1300}), Color::white());
    expectColor(at({4, 1204}), Color::black());  // the corner, outside the arc
}

TEST_F(UiRender, TextDrawsInkInsideItsBoxInItsTaggedColour) {
    GameObject& node = world.box("Label", {0, 800, 1080, 300}, nullptr, false);
    auto& label = node.addComponent<Text>();
    label.setFontSize(200);
    label.setText("<color=#00FF00>█</color>");
    world.step();
    expectColor(at({540, 950}), {0, 1, 0, 1});
    expectColor(at({540, 500}), Color::black());
}

// The software renderer draws a picture it was asked for in the same colour in an earlier frame
// from a copy in that colour: every frame still shows the colour it asks for.
TEST_F(UiRender, ATintedLabelShowsItsOwnColourInEveryFrameUprightOrTurned) {
    GameObject& node = world.box("Label", {340, 760, 400, 400}, nullptr, false);
    node.rect().setPivot({0.5f, 0.5f});
    node.rect().setAnchoredPosition({540, 960});
    auto& label = node.addComponent<Text>();
    label.setFontSize(200);
    label.setText("█");
    const Color blue{0.1f, 0.3f, 0.9f, 1}, dim{0.9f, 0.2f, 0.1f, 0.5f};
    // Colours held for several frames (copies made and used) and changed every frame.
    const Color frames[] = {red, red, red, blue, red, blue, blue, dim, dim, dim, Color::white(), red};
    for (float degrees : {0.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        node.rect().setRotation(degrees);
        int frame = 0;
        for (Color c : frames) {
            label.setColor(c);
            world.step();
            SCOPED_TRACE(frame++);
            expectColor(at({540, 960}), {c.r * c.a, c.g * c.a, c.b * c.a, 1});
        }
    }
}

// Corners whose radius is not a whole pixel are drawn scaled; once seen again the software renderer
// draws them from a copy at that size and colour. Every frame matches the same look drawn afresh.
TEST_F(UiRender, AScaledCornerShowsItsOwnSizeAndColourInEveryFrame) {
    const Rect box{200, 600, 600, 400};
    auto& panel = *world.box("Panel", box).getComponent<Image>();
    struct Look {
        float radius;
        Color color;
    };
    const Color blue{0.1f, 0.3f, 0.9f, 1}, faint{0.9f, 0.8f, 0.2f, 0.6f};
    const Look looks[] = {{25, red}, {25, blue}, {41, blue}, {41, faint}, {25, red}, {61, red}};
    auto fresh = [&](const Look& look) {
        std::unique_ptr<SdlRenderer> other = createHeadlessRenderer(540, 960);
        UiWorld alone;
        alone.ui.setRenderer(other.get());
        auto& image = *alone.box("Panel", box).getComponent<Image>();
        image.setCornerRadius(look.radius);
        image.setColor(look.color);
        alone.step();
        return other->readPixels();
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.radius);
        panel.setCornerRadius(look.radius);
        panel.setColor(look.color);
        const std::vector<std::uint8_t> want = fresh(look);
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            world.step();
            std::vector<std::uint8_t> got = renderer->readPixels();
            ASSERT_EQ(got.size(), want.size());
            int worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
            EXPECT_LE(worst, 2);
        }
    }
    EXPECT_GT(renderer->copiesKept(), 0u);
}

// Every radius held for two frames asks for corner copies at a size of their own.
TEST_F(UiRender, ScaledCornerCopiesStayBoundedAndGoOnceUnseen) {
    std::unique_ptr<SdlRenderer> large = createHeadlessRenderer(1080, 1920);
    ASSERT_NE(large, nullptr);
    world.ui.setRenderer(large.get());
    auto& panel = *world.box("Panel", {40, 40, 1000, 1840}).getComponent<Image>();
    panel.setColor(red);
    float radius = 0;
    for (int i = 0; i < 240; ++i) {
        radius = 260.0f + float(i);
        panel.setCornerRadius(radius);
        world.step();
        world.step();
        ASSERT_LE(large->copiesKept(), 513u);
    }
    auto pixel = [&](Vec2 p) {
        Vec2 s = world.screenOf(p);
        return large->pixelAt(int(s.x), int(s.y));
    };
    // Past the bound (count or bytes) the corners are still drawn, scaled as they are blended.
    expectColor(pixel({40 + radius, 40 + radius}), red);
    expectColor(pixel({46, 46}), Color::black());
    // Frames drawn with none of those sizes let them go.
    panel.setCornerRadius(25);
    for (int i = 0; i < 240; ++i) {
        panel.setColor(i % 2 ? red : Color::white());
        world.step();
    }
    EXPECT_LE(large->copiesKept(), 16u);
    world.ui.setRenderer(renderer.get());
}

// A count that pops: a label whose node scales up and back, drawn in steps from glyphs
// rasterised at each step's size.
class PoppingCount : public UiRender {
  protected:
    static constexpr Rect kBox{340, 760, 400, 400};
    GameObject& node = world.box("Count", kBox, nullptr, false);
    Text& label = node.addComponent<Text>();

    void SetUp() override {
        UiRender::SetUp();
        node.rect().setPivot({0.5f, 0.5f});
        node.rect().setAnchoredPosition({kBox.x + kBox.w / 2, kBox.y + kBox.h / 2});
        label.setFontSize(300);
        label.setBold(true);
        label.setText("8");
        label.setScaleStep(0.06f);
    }
    // The white pixels of the frame's box around the label, cropped to their bounds.
    struct Ink {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<std::uint8_t> alpha;  // w * h, rows top to bottom
        std::uint8_t at(int x, int y) const { return alpha[std::size_t(y * w + x)]; }
    };
    Ink ink() {
        std::vector<std::uint8_t> rgba = renderer->readPixels();
        int width = renderer->size().w;
        auto lightness = [&](int x, int y) { return rgba[std::size_t((y * width + x) * 4)]; };
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = 0; y < renderer->size().h; ++y)
            for (int x = 0; x < width; ++x)
                if (lightness(x, y) > 0)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        Ink out;
        if (x1 < 0) return out;
        out = {x0, y0, x1 - x0 + 1, y1 - y0 + 1, {}};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                out.alpha.push_back(lightness(x, y));
        return out;
    }
    Ink drawnAt(float scale, float degrees = 0) {
        node.rect().setLocalScale(scale);
        node.rect().setRotation(degrees);
        world.step();
        return ink();
    }
};

TEST_F(PoppingCount, AScaleIsDrawnAtItsNearestStepFromGlyphsOfThatSize) {
    Ink rest = drawnAt(1);
    ASSERT_GT(rest.h, 50);
    std::size_t glyphs = renderer->fonts().rasterisedGlyphs();
    struct Case {
        float scale, shownAs;
    } cases[] = {{1.18f, 1.18f}, {1.15f, 1.12f}, {1.1f, 1.12f}, {1.08f, 1.06f}, {1.02f, 1}, {0.95f, 0.94f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Ink popped = drawnAt(c.scale);
        // Glyphs of the step's size, not stretched ones: the same pixels as the step itself.
        Ink step = drawnAt(c.shownAs);
        EXPECT_EQ(popped.alpha, step.alpha);
        EXPECT_NEAR(popped.h, rest.h * c.shownAs, 2.5);
        EXPECT_NEAR(popped.x0 + popped.w / 2.0, rest.x0 + rest.w / 2.0, 1.5) << "grows about its middle";
    }
    // Every scale from 1 to the pop's height and back shows one of four sizes.
    for (float s = 1; s <= 1.18f; s += 0.005f)
        drawnAt(s);
    EXPECT_EQ(renderer->fonts().rasterisedGlyphs(), glyphs + 4) << "1.06, 1.12, 1.18 and 0.94";
}

TEST_F(PoppingCount, TurnedToTheFarPlayerItIsTheUprightCountMirroredInBothAxes) {
    for (float scale : {1.0f, 1.12f}) {
        SCOPED_TRACE(scale);
        Ink upright = drawnAt(scale);
        Ink turned = drawnAt(scale, 180);
        ASSERT_EQ(turned.w, upright.w);
        ASSERT_EQ(turned.h, upright.h);
        int differ = 0;
        for (int y = 0; y < upright.h; ++y)
            for (int x = 0; x < upright.w; ++x)
                differ += upright.at(x, y) != turned.at(upright.w - 1 - x, upright.h - 1 - y);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(PoppingCount, ANewCountShowsItsOwnDigitsInTheFrameItIsSet) {
    drawnAt(1.18f);
    Ink eight = ink();
    label.setText("1");
    Ink one = drawnAt(1.18f);
    auto inked = [](const Ink& i) { return std::accumulate(i.alpha.begin(), i.alpha.end(), 0.0) / 255; };
    EXPECT_LT(inked(one), inked(eight) * 0.7) << "a 1 has far less ink than an 8";
    EXPECT_NEAR(one.h, drawnAt(1).h * 1.18, 2.5) << "and pops as the 8 did";
}

TEST_F(PoppingCount, AResizedScreenDrawsTheStepsAtItsOwnPixelSize) {
    Ink small = drawnAt(1.12f);
    world.engine.setScreenSize(1080, 1920);
    auto large = createHeadlessRenderer(1080, 1920);
    ASSERT_NE(large, nullptr);
    world.ui.setRenderer(large.get());
    renderer.swap(large);
    Ink big = drawnAt(1.12f);
    EXPECT_NEAR(big.h, small.h * 2, 3);
    EXPECT_NEAR(big.w, small.w * 2, 3);
}

}  // namespace
}  // namespace tr
