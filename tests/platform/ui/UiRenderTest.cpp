#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace tr
