/*
 * Runs StackLayout::stack over small rows and columns and compares each child's local position
 * with a hand-worked one. Each case builds a holder with children in its own engine, sets their
 * size, pivot, scale and visibility, stacks them, then reads the positions back. The other axis
 * and the depth start at values that must survive.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/layout/StackLayout.h"
#include "platform/engine/Engine.h"

namespace {

using InHouseSDK::StackAxis;
using InHouseSDK::StackLayout;

struct Child {
    float size;   // along the axis
    float pivot;  // along the axis (0 left or bottom, 1 right or top)
    float scale = 1;
    bool shown = true;
};

struct StackCase {
    std::string name;
    StackAxis axis;
    float spacing;
    std::vector<Child> children;
    // Needs an entry for every child, hidden ones too, because the test indexes it by child.
    std::vector<float> expected;  // each child's position along the axis; hidden ones stay at 99
};

// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails.
void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class Stack : public ::testing::TestWithParam<StackCase> {};

TEST_P(Stack, ShownChildrenLineUpCentredWithTheGapAndKeepTheOtherAxis) {
    const StackCase& c = GetParam();
    tr::Engine engine;
    tr::GameObject& holder = engine.scene().create("Holder");
    std::vector<tr::RectTransform*> rects;
    const bool horizontal = c.axis == StackAxis::Horizontal;
    for (size_t i = 0; i < c.children.size(); ++i) {
        const Child& child = c.children[i];
        tr::GameObject& node = engine.scene().create("Child" + std::to_string(i), &holder);
        tr::RectTransform& r = node.rect();
        r.setSizeDelta(horizontal ? tr::Vec2{child.size, 40} : tr::Vec2{40, child.size});
        r.setPivot(horizontal ? tr::Vec2{child.pivot, 0.5f} : tr::Vec2{0.5f, child.pivot});
        r.setLocalScale(child.scale);
        // 99 on the stacked axis marks a child that was not moved, while 7 and 3 are what the
        // other axis and the depth must still hold afterwards.
        r.setLocalPosition(horizontal ? tr::Vec3{99, 7, 3} : tr::Vec3{7, 99, 3});
        node.setActive(child.shown);
        rects.push_back(&r);
    }
    StackLayout::stack(holder, c.axis, c.spacing);
    for (size_t i = 0; i < rects.size(); ++i) {
        tr::Vec3 p = rects[i]->localPosition();
        EXPECT_FLOAT_EQ(horizontal ? p.x : p.y, c.expected[i]) << "child " << i;
        EXPECT_FLOAT_EQ(horizontal ? p.y : p.x, 7) << "child " << i << " keeps the other axis";
        EXPECT_FLOAT_EQ(p.z, 3) << "child " << i << " keeps its depth";
    }
}

// Three badges take 3 * 170 + 2 * 20 = 550, so they start at -275 and the first centre is -275 +
// 85 = -190. With the middle one hidden, only 170 + 20 + 170 = 360 counts, with one gap and
// centres at -95 and 95. A scale of 2 makes 100 count as 200, so that row runs from -150 to 150
// with centres at -50 and 100. Vertical stacks run downwards: four rows take 574, start at 287 and
// put the first centre at 222.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Stack,
    ::testing::Values(
        StackCase{"one badge sits on the centre", StackAxis::Horizontal, 20, {{170, 0.5f}}, {0}},
        StackCase{
            "two badges left to right", StackAxis::Horizontal, 20, {{170, 0.5f}, {170, 0.5f}}, {-95, 95}},
        StackCase{"three badges, the middle on the centre",
                  StackAxis::Horizontal,
                  20,
                  {{170, 0.5f}, {170, 0.5f}, {170, 0.5f}},
                  {-190, 0, 190}},
        StackCase{"a hidden badge takes no room",
                  StackAxis::Horizontal,
                  20,
                  {{170, 0.5f}, {170, 0.5f, 1, false}, {170, 0.5f}},
                  {-95, 99, 95}},
        StackCase{"a left pivot puts the position on the left edge",
                  StackAxis::Horizontal,
                  10,
                  {{100, 0}, {100, 1}},
                  {-105, 105}},
        StackCase{
            "scale counts in the size", StackAxis::Horizontal, 0, {{100, 0.5f, 2}, {100, 0.5f}}, {-50, 100}},
        StackCase{"four rows top down",
                  StackAxis::Vertical,
                  18,
                  {{130, 0.5f}, {130, 0.5f}, {130, 0.5f}, {130, 0.5f}},
                  {222, 74, -74, -222}},
        StackCase{"two rows of four shown",
                  StackAxis::Vertical,
                  18,
                  {{130, 0.5f}, {130, 0.5f}, {130, 0.5f, 1, false}, {130, 0.5f, 1, false}},
                  {74, -74, 99, 99}},
        StackCase{"a top pivot puts the position on the top edge",
                  StackAxis::Vertical,
                  10,
                  {{100, 1}, {100, 0}},
                  {105, -105}},
        StackCase{"nothing shown moves nothing", StackAxis::Vertical, 18, {{130, 0.5f, 1, false}}, {99}}));

}  // namespace
