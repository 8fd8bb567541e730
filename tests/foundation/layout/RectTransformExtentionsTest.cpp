/*
 * Checks the anchor, pivot and size helpers on one child rect whose starting anchors, pivot and
 * position differ from what the presets set, so an unwanted write shows up. Two parameterized
 * suites run tables of preset numbers through SetAnchor and SetPivot, including numbers that match
 * no preset and must leave the old value. The size test reads back the resolved size, which
 * depends on the parent, the anchors and the size delta together.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/layout/RectTransformExtentions.h"
#include "platform/engine/Engine.h"

namespace {

using InHouseSDK::AnchorPresets;
using InHouseSDK::PivotPresets;
using InHouseSDK::RectTransformExtentions;
using tr::Vec2;

class RectTransformExtentionsTest : public ::testing::Test {
  protected:
    RectTransformExtentionsTest() {
        parent.rect().setSizeDelta({400, 200});
        r.setAnchors({0.2f, 0.3f}, {0.4f, 0.6f});
        r.setPivot({0.1f, 0.9f});
        r.setAnchoredPosition({-1, -2});
    }
    // Declared first because the initialisers of parent and r create their objects in this
    // engine's scene, and members are initialised in declaration order.
    tr::Engine engine;
    tr::GameObject& parent = engine.scene().create("Parent");
    tr::RectTransform& r = engine.scene().create("Child", &parent).rect();
};

struct AnchorCase {
    int preset;
    Vec2 min, max;
};
std::ostream& operator<<(std::ostream& os, const AnchorCase& c) {
    return os << "preset " << c.preset;
}

class SetAnchor : public RectTransformExtentionsTest, public ::testing::WithParamInterface<AnchorCase> {};

// The position is checked in each case, so even an unknown preset such as 17 or -1 moves the rect
// to (5, 7) while its anchors stay as they were.
TEST_P(SetAnchor, MovesToTheOffsetsThenSetsTheAnchorsOfThePreset) {
    RectTransformExtentions::SetAnchor(r, AnchorPresets(GetParam().preset), 5, 7);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{5, 7}));
    EXPECT_EQ(r.anchorMin(), GetParam().min);
    EXPECT_EQ(r.anchorMax(), GetParam().max);
    EXPECT_EQ(r.pivot(), (Vec2{0.1f, 0.9f})) << "the pivot is left alone";
}

// Must equal the anchors given in the fixture's constructor; they are the expected result for
// presets that change nothing.
const Vec2 kOldMin{0.2f, 0.3f}, kOldMax{0.4f, 0.6f};

INSTANTIATE_TEST_SUITE_P(
    Presets, SetAnchor,
    ::testing::Values(
        AnchorCase{0, {0, 1}, {0, 1}}, AnchorCase{1, {0.5f, 1}, {0.5f, 1}}, AnchorCase{2, {1, 1}, {1, 1}},
        AnchorCase{3, {0, 0.5f}, {0, 0.5f}}, AnchorCase{4, {0.5f, 0.5f}, {0.5f, 0.5f}},
        AnchorCase{5, {1, 0.5f}, {1, 0.5f}}, AnchorCase{6, {0, 0}, {0, 0}},
        AnchorCase{7, {0.5f, 0}, {0.5f, 0}}, AnchorCase{8, {1, 0}, {1, 0}}, AnchorCase{9, kOldMin, kOldMax},
        AnchorCase{10, {0, 0}, {0, 1}}, AnchorCase{11, {1, 0}, {1, 1}}, AnchorCase{12, {0.5f, 0}, {0.5f, 1}},
        AnchorCase{13, {0, 1}, {1, 1}}, AnchorCase{14, {0, 0.5f}, {1, 0.5f}}, AnchorCase{15, {0, 0}, {1, 0}},
        AnchorCase{16, {0, 0}, {1, 1}}, AnchorCase{17, kOldMin, kOldMax}, AnchorCase{-1, kOldMin, kOldMax}));

struct PivotCase {
    int preset;
    Vec2 pivot;
};
std::ostream& operator<<(std::ostream& os, const PivotCase& c) {
    return os << "preset " << c.preset;
}

class SetPivot : public RectTransformExtentionsTest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(SetPivot, SetsThePivotOfThePresetOnly) {
    RectTransformExtentions::SetPivot(r, PivotPresets(GetParam().preset));
    EXPECT_EQ(r.pivot(), GetParam().pivot);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{-1, -2}));
    EXPECT_EQ(r.anchorMin(), kOldMin);
}

// Presets 9 and -3 expect the fixture's own pivot (0.1, 0.9): a number with no pivot is ignored.
INSTANTIATE_TEST_SUITE_P(Presets, SetPivot,
                         ::testing::Values(PivotCase{0, {0, 1}}, PivotCase{1, {0.5f, 1}},
                                           PivotCase{2, {1, 1}}, PivotCase{3, {0, 0.5f}},
                                           PivotCase{4, {0.5f, 0.5f}}, PivotCase{5, {1, 0.5f}},
                                           PivotCase{6, {0, 0}}, PivotCase{7, {0.5f, 0}},
                                           PivotCase{8, {1, 0}}, PivotCase{9, {0.1f, 0.9f}},
                                           PivotCase{-3, {0.1f, 0.9f}}));

TEST_F(RectTransformExtentionsTest, SizeXAndSizeYSetOneDimensionWhateverTheAnchors) {
    // Anchors span 80 x 60 of the 400 x 200 parent.
    r.setSizeDelta({10, 20});
    // The size starts at 80 + 10 = 90 by 60 + 20 = 80. Reaching a width of 300 takes a size delta
    // of 220, and the height must stay 80.
    RectTransformExtentions::SetSizeX(r, 300);
    EXPECT_FLOAT_EQ(r.size().x, 300);
    EXPECT_FLOAT_EQ(r.size().y, 80);
    RectTransformExtentions::SetSizeY(r, 50);
    EXPECT_FLOAT_EQ(r.size().x, 300);
    EXPECT_FLOAT_EQ(r.size().y, 50);
}

}  // namespace
