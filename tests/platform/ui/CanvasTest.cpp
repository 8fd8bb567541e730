/*
 * Checks how a canvas turns its reference units into screen pixels, and that layouts keep their
 * place when the screen changes. The scaler tests ask for a scale directly from a screen size. The
 * others build a small tree of rects, step the world so the layout is brought up to date, and read
 * corners back in pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;

// A rect's world box as fractions of the screen, so layouts on different screens compare.
Rect screenFraction(const GameObject& o, Vec2 screen) {
    // Corner 0 is the bottom left and corner 2 the one diagonally opposite, so their difference is
    // the size. World y grows upwards.
    Vec2 c[4];
    o.rect().worldCorners(c);
    return {c[0].x / screen.x, c[0].y / screen.y, (c[2].x - c[0].x) / screen.x, (c[2].y - c[0].y) / screen.y};
}

// The tolerance is a fraction of the screen, about a tenth of a pixel on a width of 1080.
void expectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.w, b.w, 1e-4f);
    EXPECT_NEAR(a.h, b.h, 1e-4f);
}

struct Screen {
    int w, h;
};

class CanvasOnScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(CanvasOnScreens, PortraitScreensKeepTheReferenceLayoutProportions) {
    UiWorld world(GetParam().w, GetParam().h);
    Vec2 screen = world.engine.screenSize();
    // The canvas keeps the reference size in its own units on each of these 9:16 screens; only the
    // scale differs: 0.5, 2/3 and 1.
    EXPECT_EQ(world.canvas.rect().size(), (Vec2{1080, 1920}));
    EXPECT_FLOAT_EQ(world.scale(), screen.x / 1080);

    // A fixed-size box anchored top right, a stretched panel with margins, and a centred child of it.
    GameObject& badge = world.engine.scene().create("Badge", &world.canvas);
    // Anchors and pivot all at the top right put the box's own top right corner at (1080 - 40,
    // 1920 - 60) = (1040, 1860). Its left edge is then 840 and its bottom 1760.
    badge.rect().setAnchors({1, 1}, {1, 1});
    badge.rect().setPivot({1, 1});
    badge.rect().setSizeDelta({200, 100});
    badge.rect().setAnchoredPosition({-40, -60});
    GameObject& panel = world.engine.scene().create("Panel", &world.canvas);
    // The anchors span the full width and the lower half, 1080 x 960. The offsets pull the edges
    // in to x 50..1030 and y 100..940, which is 980 x 840.
    panel.rect().setAnchors({0, 0}, {1, 0.5f});
    panel.rect().setOffsets({50, 100}, {-50, -20});
    GameObject& inner = world.engine.scene().create("Inner", &panel);
    // Only the size is set, so it sits on the panel's centre (540, 520) and starts 150 units
    // before it, at (390, 370).
    inner.rect().setSizeDelta({300, 300});
    world.step();

    expectNear(screenFraction(badge, screen),
               {(1080 - 240) / 1080.f, (1920 - 160) / 1920.f, 200 / 1080.f, 100 / 1920.f});
    expectNear(screenFraction(panel, screen), {50 / 1080.f, 100 / 1920.f, 980 / 1080.f, 840 / 1920.f});
    expectNear(screenFraction(inner, screen), {390 / 1080.f, 370 / 1920.f, 300 / 1080.f, 300 / 1920.f});

    // What a dump reports: screen pixels from the top left.
    float s = world.scale();
    // Here y counts down from the top: 1920 - 1860 = 60. On the 540 x 960 screen the bounds are
    // {420, 30, 200 / 2, 100 / 2}.
    expectNear(world.ui.events().screenBounds(badge), {840 * s, 60 * s, 200 * s, 100 * s});
}

INSTANTIATE_TEST_SUITE_P(Portrait, CanvasOnScreens,
                         ::testing::Values(Screen{540, 960}, Screen{720, 1280}, Screen{1080, 1920}));

TEST(CanvasScaler, OtherAspectRatiosShowTheWholeReferenceArea) {
    struct Case {
        CanvasScaler::ScaleMode mode;
        Vec2 screen;
        float scale;
    };
    using Mode = CanvasScaler::ScaleMode;
    // ShrinkToFit takes the smaller of the two ratios to 1080 x 1920: for 1920 x 1080 they are
    // 1.78 and 0.5625. MatchWidthOrHeight lands on their geometric mean here: ratios 1 and 2 give
    // the square root of 2.
    const Case cases[] = {
        {Mode::ShrinkToFit, {1080, 2340}, 1.0f},     // a tall phone: extra height
        {Mode::ShrinkToFit, {1920, 1080}, 0.5625f},  // landscape: extra width
        {Mode::ShrinkToFit, {540, 960}, 0.5f},
        {Mode::MatchWidthOrHeight, {540, 960}, 0.5f},  // same aspect: every rule agrees
        {Mode::MatchWidthOrHeight, {1080, 3840}, std::sqrt(2.0f)},
        {Mode::ConstantPixelSize, {1080, 3840}, 1.0f},
    };
    Engine engine;
    auto& scaler = engine.scene().create("c").addComponent<CanvasScaler>();
    for (const Case& c : cases) {
        scaler.setScaleMode(c.mode);
        EXPECT_NEAR(scaler.scaleFor(c.screen), c.scale, 1e-5f) << int(c.mode) << " " << c.screen.x;
        if (c.mode == Mode::ShrinkToFit) {
            float s = scaler.scaleFor(c.screen);
            // Screen size over scale is the area visible in canvas units. Landscape shows 1920 /
            // 0.5625 = 3413 by 1920, so nothing of the reference is cut off.
            EXPECT_GE(c.screen.x / s, 1080 - 1e-3f);
            EXPECT_GE(c.screen.y / s, 1920 - 1e-3f);
        }
    }
}

TEST(CanvasScaler, AWideReferenceServesScreensWiderThanTall) {
    // No mode is set, and the expected scales are again the smaller ratio. For 2400 x 1080 against
    // 1920 x 1080 the ratios are 1.25 and 1, which gives 1.
    const struct {
        Vec2 screen;
        float scale;
    } cases[] = {
        {{1280, 720}, 1280 / 1920.0f},  // the same scale as 720x1280 held upright
        {{1920, 1080}, 1.0f},
        {{1080, 1920}, 1.0f},  // upright: the tall reference
        {{540, 960}, 0.5f},
        {{1000, 1000}, 1000 / 1920.0f},  // square is not wide
        {{2400, 1080}, 1.0f},            // extra width, as on a tall phone held upright
    };
    Engine engine;
    auto& scaler = engine.scene().create("c").addComponent<CanvasScaler>();
    scaler.setWideReferenceResolution({1920, 1080});
    scaler.setWideReferenceResolution({0, 1080});  // refused: the last good one stays
    for (const auto& c : cases)
        EXPECT_NEAR(scaler.scaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    auto& copy = engine.scene().create("d").addComponent<CanvasScaler>();
    copy.copySettingsFrom(scaler);
    // Shows that the wide reference was copied too. Against the tall one this screen would get 720
    // / 1920 = 0.375.
    EXPECT_NEAR(copy.scaleFor({1280, 720}), 1280 / 1920.0f, 1e-5f);
}

TEST(Canvas, FollowsTheScreenWhenTheWindowIsResized) {
    UiWorld world(540, 960);
    GameObject& full = world.engine.scene().create("Full", &world.canvas);
    full.rect().stretchToParent();
    // The height is now the tighter side, so the canvas becomes 1920 units both ways and a
    // stretched rect still ends at the screen's edges.
    world.engine.setScreenSize(1000, 1000);
    world.step();
    Vec2 c[4];
    full.rect().worldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-3f);
    EXPECT_NEAR(c[0].y, 0, 1e-3f);
    EXPECT_NEAR(c[2].x, 1000, 1e-3f);
    EXPECT_NEAR(c[2].y, 1000, 1e-3f);
    EXPECT_FLOAT_EQ(world.scale(), 1000.f / 1920.f);
}

TEST(Canvas, UnderAPlainParentItsWorldIsStillScreenPixels) {
    UiWorld world(540, 960);
    GameObject& holder = world.engine.scene().create("Scene");
    holder.rect().setAnchoredPosition({70, -30});  // a root's offset that the canvas must cancel
    GameObject& canvas = world.engine.scene().create("UI", &holder);
    canvas.addComponent<CanvasScaler>();
    canvas.addComponent<Canvas>();
    // Covers the whole reference area, so at scale 0.5 its corners must be those of the 540 x 960
    // screen.
    GameObject& corner = world.box("Corner", {0, 0, 1080, 1920}, &canvas);
    world.step();
    Vec2 c[4];
    corner.rect().worldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-3f);
    EXPECT_NEAR(c[0].y, 0, 1e-3f);
    EXPECT_NEAR(c[2].x, 540, 1e-3f);
    EXPECT_NEAR(c[2].y, 960, 1e-3f);
    // Having a parent does not matter; what counts is that no canvas is above it.
    EXPECT_TRUE(canvas.getComponent<Canvas>()->isRootCanvas());
}

TEST(Canvas, ANestedCanvasKeepsTheUnitsOfTheOneAboveIt) {
    UiWorld world(540, 960);
    GameObject& panel = world.box("Panel", {100, 100, 200, 200});
    GameObject& nested = world.engine.scene().create("Overlay", &panel);
    // It gets no scaler of its own and takes its scale from the canvas above.
    auto& canvas = nested.addComponent<Canvas>();
    GameObject& child = world.box("Child", {0, 0, 1080, 1920}, &nested);
    // Resizing after the tree is built shows that the nested canvas follows a change of scale,
    // from 0.5 to 720 / 1080.
    world.engine.setScreenSize(720, 1280);
    world.step();
    EXPECT_FALSE(canvas.isRootCanvas());
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), world.scale());
    Vec2 c[4];
    child.rect().worldCorners(c);
    EXPECT_NEAR(c[2].x, 720, 1e-3f);
    EXPECT_NEAR(c[2].y, 1280, 1e-3f);
}

}  // namespace
}  // namespace tr
