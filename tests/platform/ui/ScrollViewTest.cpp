// A scrolling list as a finger uses it: drags on its entries scroll it and click nothing, a drag
// released at speed flings it, it stops at both ends, what lies outside the view cannot be touched,
// and the wheel scrolls it. (That it is
// not drawn either is in UiRenderTest.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;

constexpr float kEntry = 100;  // canvas units
constexpr int kEntries = 10;

// A view 400 units tall at (100, 1000) over ten 100-unit buttons: 600 units to scroll.
struct ListWorld {
    UiWorld world;
    GameObject& viewNode = world.box("View", {100, 1000, 800, 400});
    ScrollView& view = viewNode.addComponent<ScrollView>();
    std::vector<std::string> clicked;
    std::vector<Button*> entries;

    ListWorld() {
        viewNode.addComponent<RectMask>();
        GameObject& content = world.box("Content", {0, 0, 800, kEntry * kEntries}, &viewNode, false);
        view.setContent(&content);
        for (int i = 0; i < kEntries; ++i) {
            std::string name = "Entry" + std::to_string(i);
            GameObject& e = world.engine.scene().create(name, &content);
            e.rect().setAnchors({0, 1}, {1, 1});
            e.rect().setPivot({0.5f, 1});
            e.rect().setSizeDelta({0, kEntry - 10});
            e.rect().setAnchoredPosition({0, -kEntry * float(i)});
            e.addComponent<Image>();
            Button& b = e.addComponent<Button>();
            b.onClick().addListener([this, name] { clicked.push_back(name); });
            entries.push_back(&b);
        }
        world.step();
    }
    // The middle of entry `i` as laid out in the view now, in canvas units.
    Vec2 entryAt(int i) const { return {500, 1400 + view.scrollPosition() - kEntry * float(i) - 45}; }
    // A finger goes down at `from`, moves by `by` canvas units in `moves` frames, rests there for
    // `rest` frames (by default long enough to fling nothing) and lifts.
    void drag(Vec2 from, Vec2 by, int moves = 4, int rest = 8) {
        world.input().pointerDown(1, world.screenOf(from));
        world.step();
        for (int m = 1; m <= moves; ++m) {
            world.input().pointerMove(1, world.screenOf(from + by * (float(m) / float(moves))));
            world.step();
        }
        world.step(rest);
        world.input().pointerUp(1);
        world.step();
    }
    // A drag released in motion, then frames until the list comes to rest: the positions it took.
    std::vector<float> fling(Vec2 from, Vec2 by, int moves = 4) {
        drag(from, by, moves, 0);
        std::vector<float> path{view.scrollPosition()};
        for (int frame = 0; frame < 600 && view.velocity() != 0; ++frame) {
            world.step();
            path.push_back(view.scrollPosition());
        }
        return path;
    }
};

class ScrollViewTest : public ::testing::Test, protected ListWorld {};

TEST_F(ScrollViewTest, ADragOnAnEntryScrollsTheListAndClicksNothing) {
    drag(entryAt(1), {0, 240});
    EXPECT_NEAR(view.scrollPosition(), 240, 1);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(entries[1]->isPressed());  // its pressed look is gone too
    // The entries moved with the content: a tap lands on what is under the finger now.
    world.tap(entryAt(5));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Entry5"}));
}

TEST_F(ScrollViewTest, TheListStopsAtItsTopAndItsEnd) {
    const struct { float by, position; } cases[] = {{-300, 0}, {2000, 600}, {-150, 450}, {-5000, 0}};
    for (const auto& c : cases) {
        drag({500, 1200}, {0, c.by});
        EXPECT_NEAR(view.scrollPosition(), c.position, 1) << c.by;
    }
    EXPECT_FLOAT_EQ(view.maxScroll(), 600);
}

TEST_F(ScrollViewTest, EntriesOutsideTheViewCannotBeTouched) {
    // Entry 5 hangs below the view's bottom edge at the start.
    Vec2 below = entryAt(5);
    ASSERT_LT(below.y, 1000);
    world.tap(below);
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(RectMask::hidesAll(entries[5]->gameObject()));
    EXPECT_FALSE(RectMask::hidesAll(entries[3]->gameObject()));
    world.tap(entryAt(3));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Entry3"}));
}

TEST_F(ScrollViewTest, TheWheelScrollsTheViewItTurnsOver) {
    view.setWheelStep(50);
    world.input().wheel(world.screenOf({500, 1200}), {0, -3});  // towards the user: further down
    world.step();
    EXPECT_NEAR(view.scrollPosition(), 150, 0.01);
    world.input().wheel(world.screenOf({500, 1200}), {0, 1});
    world.step();
    EXPECT_NEAR(view.scrollPosition(), 100, 0.01);
    world.input().wheel(world.screenOf({500, 500}), {0, -3});  // not over the view
    world.step();
    EXPECT_NEAR(view.scrollPosition(), 100, 0.01);
}

TEST_F(ScrollViewTest, AControlThatDragsItselfKeepsItsDrag) {
    GameObject& handle = world.box("Handle", {0, 0, 200, 80}, &entries[0]->gameObject());
    auto& relay = handle.addComponent<PointerRelay>();
    int drags = 0;
    relay.onDrag().addListener([&](const PointerEvent&) { ++drags; });
    drag({200, 1340}, {0, 200});
    EXPECT_GT(drags, 0);
    EXPECT_FLOAT_EQ(view.scrollPosition(), 0);
}

TEST_F(ScrollViewTest, ADragReleasedAtSpeedFlingsTheListOnUntilItStopsWithinItsEnds) {
    // Up the screen (by > 0) shows what lies further down; a drag down starts from the list's end.
    const struct {
        float by;
        int moves;
    } cases[] = {{60, 4}, {120, 4}, {200, 2}, {-90, 3}, {-300, 2}};
    const Vec2 middle{500, 1150};
    for (const auto& c : cases) {
        view.setScrollPosition(c.by > 0 ? 0 : view.maxScroll());
        float start = view.scrollPosition();
        std::vector<float> path = fling(middle, {0, c.by}, c.moves);
        float end = path.back();
        EXPECT_EQ(view.velocity(), 0) << c.by << ": it comes to rest";
        EXPECT_GE(end, 0) << c.by;
        EXPECT_LE(end, view.maxScroll()) << c.by;
        EXPECT_GT(std::abs(end - start), std::abs(c.by) + 1) << c.by << ": further than the drag";
        for (size_t i = 2; i < path.size(); ++i)  // slowing all the way, never turning back
            EXPECT_LE(std::abs(path[i] - path[i - 1]), std::abs(path[i - 1] - path[i - 2]) + 1e-3f)
                << c.by << " frame " << i;
    }
    EXPECT_TRUE(clicked.empty());
}

TEST(ScrollViewFling, RepeatsExactlyOnTheFixedStep) {
    ListWorld first, second;
    std::vector<float> a = first.fling(first.entryAt(1), {0, 150});
    std::vector<float> b = second.fling(second.entryAt(1), {0, 150});
    EXPECT_GT(a.size(), 10u);
    EXPECT_EQ(a, b);
}

TEST_F(ScrollViewTest, AFlingIntoAnEndStopsThere) {
    EXPECT_FLOAT_EQ(fling({500, 1050}, {0, 300}, 2).back(), view.maxScroll());
    EXPECT_FLOAT_EQ(fling({500, 1350}, {0, -300}, 2).back(), 0);
}

TEST_F(ScrollViewTest, PuttingTheListSomewhereStopsItsFling) {
    // A new search puts the list back at its top while it may still be gliding.
    drag(entryAt(1), {0, 150}, 4, 0);
    ASSERT_NE(view.velocity(), 0);
    view.setScrollPosition(0);
    world.step(30);
    EXPECT_EQ(view.scrollPosition(), 0);
    drag(entryAt(1), {0, 150}, 4, 0);
    ASSERT_NE(view.velocity(), 0);
    world.input().wheel(world.screenOf({500, 1200}), {0, -1});
    world.step();
    float wheeled = view.scrollPosition();
    world.step(30);
    EXPECT_EQ(view.scrollPosition(), wheeled) << "the wheel took over";
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingFlingsNothing) {
    drag(entryAt(1), {0, 150}, 4, 7);
    EXPECT_NEAR(view.scrollPosition(), 150, 1);
    EXPECT_EQ(view.velocity(), 0);
    world.step(30);
    EXPECT_NEAR(view.scrollPosition(), 150, 1);
}

TEST_F(ScrollViewTest, ATapOnTheMovingListStopsItAndPressesNothing) {
    drag(entryAt(1), {0, 150}, 4, 0);
    world.step(3);
    ASSERT_NE(view.velocity(), 0);
    world.input().pointerDown(1, world.screenOf(entryAt(4)));
    world.step();
    float held = view.scrollPosition();
    EXPECT_EQ(view.velocity(), 0);
    EXPECT_FALSE(entries[4]->isPressed());
    world.input().pointerUp(1);
    world.step(20);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FLOAT_EQ(view.scrollPosition(), held);
    // At rest, a tap presses the entry under the finger again.
    world.tap(entryAt(4));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Entry4"}));
}

TEST_F(ScrollViewTest, TheListFollowsTheFingerInTheFrameItMovesAndTakesANewSizeTheNextFrame) {
    GameObject& content = *view.content();
    world.input().pointerDown(1, world.screenOf(entryAt(2)));
    world.step();
    world.input().pointerMove(1, world.screenOf(entryAt(2) + Vec2{0, 90}));
    world.step();
    EXPECT_NEAR(content.rect().anchoredPosition().y, 90, 0.5f);
    world.input().pointerUp(1);
    world.step(60);
    // A shorter list (a search that found less) pulls the scroll back to its new end.
    float before = view.scrollPosition();
    ASSERT_GT(before, 0);
    content.rect().setSizeDelta({0, 450});
    world.step();
    EXPECT_FLOAT_EQ(view.scrollPosition(), 50);
    EXPECT_FLOAT_EQ(content.rect().anchoredPosition().y, 50);
    // A taller view over the same content: everything fits, nothing to scroll.
    viewNode.rect().setSizeDelta({800, 600});
    world.step();
    EXPECT_FLOAT_EQ(content.rect().anchoredPosition().y, 0);
}

}  // namespace
}  // namespace tr
