/*
 * Checks that a full-screen picture grows to cover its root canvas plus a margin while keeping the
 * aspect of the scaler's reference resolution, and that it is left alone when it cannot work out a
 * size. Each test builds a small scene, sets the margin, and steps the engine once before it reads
 * the picture's rectangle.
 */
#include <gtest/gtest.h>

#include "foundation/FoundationComponents.h"
#include "foundation/layout/FullScreenImage.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace {

using InHouseSDK::FullScreenImage;
using tr::Vec2;

// A root canvas exactly `canvas` units big (one unit a pixel), and a picture two levels below it.
struct CanvasWorld {
    // The panel between canvas and picture is 300 by 300, so measuring the direct parent instead
    // of the root canvas would give a wrong size. The picture starts with off-centre anchors,
    // pivot and position, so that both a change and the lack of one can be seen.
    explicit CanvasWorld(Vec2 canvasSize, Vec2 reference, bool scaler = true)
        : engine(tr::EngineSettings{true, 1, int(canvasSize.x), int(canvasSize.y)}) {
        tr::GameObject& root = engine.scene().create("Canvas");
        if (scaler) {
            auto& s = root.addComponent<tr::CanvasScaler>();
            s.setScaleMode(tr::CanvasScaler::ScaleMode::ConstantPixelSize);
            s.setReferenceResolution(reference);
        }
        canvas = &root.addComponent<tr::Canvas>();
        tr::GameObject& panel = engine.scene().create("Panel", &root);
        panel.rect().setSizeDelta({300, 300});
        picture = &engine.scene().create("Picture", &panel);
        picture->rect().setAnchors({0, 0}, {0, 0});
        picture->rect().setPivot({0, 1});
        picture->rect().setAnchoredPosition({12, 34});
        picture->rect().setSizeDelta({10, 20});
    }
    // The margin is set after the component is added but before the first step, which is when it
    // takes effect.
    FullScreenImage& image(float offset) {
        auto& i = picture->addComponent<FullScreenImage>();
        i.offset = offset;
        return i;
    }

    tr::Engine engine;
    tr::Canvas* canvas = nullptr;
    tr::GameObject* picture = nullptr;
};

struct SizeCase {
    Vec2 reference, canvas;
    float offset;
    Vec2 expected;
};
// The test framework prints a failing parameter through this operator.
std::ostream& operator<<(std::ostream& os, const SizeCase& c) {
    return os << "reference " << c.reference.x << "x" << c.reference.y << ", canvas " << c.canvas.x << "x"
              << c.canvas.y;
}

class FullScreenImageSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FullScreenImageSizes, CoverTheCanvasWithTheMarginInTheDesignAspect) {
    const SizeCase& c = GetParam();
    CanvasWorld world(c.canvas, c.reference);
    world.image(c.offset);
    world.engine.step();
    tr::RectTransform& r = world.picture->rect();
    EXPECT_FLOAT_EQ(r.size().x, c.expected.x);
    EXPECT_FLOAT_EQ(r.size().y, c.expected.y);
    // Anchors and pivot at one half with no offset centre the picture, so the excess is shared
    // equally by opposite edges.
    EXPECT_EQ(r.anchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r.anchorMax(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r.pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{0, 0}));
}

// The margin is added once to each canvas dimension, then the smallest size of the reference
// aspect that covers both is taken. For the second case, 1900x1200 becomes 2000x1300; at 2:1 a
// width of 2000 is only 1000 high, so the height decides and the result is 2600x1300. In the last,
// 610 wide at 1080:1920 gives 1084.44, which covers the needed 1030.
INSTANTIATE_TEST_SUITE_P(Cases, FullScreenImageSizes,
                         ::testing::Values(SizeCase{{2000, 1000}, {2000, 900}, 100, {2100, 1050}},
                                           SizeCase{{2000, 1000}, {1900, 1200}, 100, {2600, 1300}},
                                           SizeCase{{1000, 2000}, {1300, 1900}, 100, {1400, 2800}},
                                           SizeCase{{1080, 1920}, {540, 960}, 70, {610, 1084.4445f}}));

// Without a usable canvas the picture keeps exactly what the designer gave it.
void expectUntouched(const tr::RectTransform& r) {
    EXPECT_EQ(r.sizeDelta(), (Vec2{10, 20}));
    EXPECT_EQ(r.anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(r.pivot(), (Vec2{0, 1}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{12, 34}));
}

TEST(FullScreenImage, WithoutACanvasAboveItDoesNothing) {
    CanvasWorld world({1000, 2000}, {1000, 2000});
    world.picture->setParent(nullptr);
    world.image(70);
    world.engine.step();
    expectUntouched(world.picture->rect());
}

TEST(FullScreenImage, WithoutAScalerDoesNothing) {
    // Without a scaler there is no reference resolution to take the aspect from.
    CanvasWorld world({1000, 2000}, {1000, 2000}, false);
    world.image(70);
    world.engine.step();
    expectUntouched(world.picture->rect());
}

TEST(FullScreenImage, OnACanvasOfNoSizeDoesNothing) {
    CanvasWorld world({1000, 2000}, {1000, 2000});
    world.image(70);
    world.canvas->rect().setSizeDelta({0, 0});  // before the first frame reads it
    world.engine.step();
    expectUntouched(world.picture->rect());
}

TEST(FullScreenImage, AMarginThatSwallowsTheCanvasDoesNothing) {
    CanvasWorld world({1000, 2000}, {1000, 2000});
    // 1000 wide with a margin of -1000 leaves a width of 0, although the height would still be
    // 1000.
    world.image(-1000);
    world.engine.step();
    expectUntouched(world.picture->rect());
}

TEST(FullScreenImage, ItsMarginIsADesignerField) {
    tr::Engine engine;
    // The template names the component by its type, so the types must be registered before it is
    // instantiated.
    InHouseSDK::registerFoundationComponents(engine.components());
    tr::Json node = {{"name", "Back"}, {"components", {{{"type", "FullScreenImage"}, {"offset", 12.5}}}}};
    auto made = engine.templates().instantiate(node, "test");
    ASSERT_TRUE(made) << made.error;
    // 12.5 is exact in binary, so the value from the template can be compared without a tolerance.
    EXPECT_EQ(made.root->getComponent<FullScreenImage>()->offset, 12.5f);
    EXPECT_EQ(FullScreenImage().offset, 70.0f);
}

}  // namespace
