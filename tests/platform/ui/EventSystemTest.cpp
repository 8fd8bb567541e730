/*
 * Drives simulated fingers and keys through a UiWorld and checks which node hears them and in what
 * order. Input is queued on world.input() in screen coordinates and handled when world.step() runs
 * a frame, so several calls before one step land in the same frame. Journal turns the pointer
 * events of watched nodes into text lines, while the fixture's counters tally button clicks. Tests
 * compare the whole list of lines, so an extra event fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/KeyTap.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;

// A relay that writes "name:event" lines, with the cancel flag where it is set.
struct Journal {
    std::vector<std::string> lines;
    // The listeners hold a pointer to this journal, so it must stay at one address while the
    // watched node can still send events. Watching a node twice would write its lines twice.
    void watch(GameObject& node) {
        auto& relay = node.getComponent<PointerRelay>() ? *node.getComponent<PointerRelay>()
                                                        : node.addComponent<PointerRelay>();
        std::string n = node.name();
        relay.onDown().addListener([this, n](const PointerEvent&) { lines.push_back(n + ":down"); });
        // A cancel arrives through the same listener as an ordinary up; only the event's flag
        // tells them apart.
        relay.onUp().addListener(
            [this, n](const PointerEvent& e) { lines.push_back(n + (e.cancelled ? ":cancel" : ":up")); });
        relay.onClick().addListener([this, n](const PointerEvent&) { lines.push_back(n + ":click"); });
        relay.onBeginDrag().addListener(
            [this, n](const PointerEvent&) { lines.push_back(n + ":begin-drag"); });
        relay.onEndDrag().addListener([this, n](const PointerEvent&) { lines.push_back(n + ":end-drag"); });
    }
    // Hands over the lines and leaves the journal empty, so the next check sees only what happened
    // since.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

class EventSystemTest : public ::testing::Test {
  protected:
    UiWorld world;
    Journal journal;

    GameObject& zone(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = world.box(name, r, parent);
        journal.watch(o);
        return o;
    }
    // Returns an index for count(), not a number of clicks. The tally is shared by the listener
    // and counters_, so it stays put when the vector grows.
    int clicks(Button& b) {
        auto n = std::make_shared<int>(0);
        b.onClick().addListener([n] { ++*n; });
        counters_.push_back(n);
        return int(counters_.size()) - 1;
    }
    // Takes an index from clicks() and does not check its range. Tallies are not reset, so later
    // checks in a test expect running totals.
    int count(int counter) const { return *counters_[size_t(counter)]; }

  private:
    std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(EventSystemTest, LaterSiblingsAreHitFirstAndAPlainImageOnTopBlocks) {
    // A Rect is x, y, width, height: Under spans 100 to 500 and Over 300 to 700 on both axes, so
    // they share 300 to 500.
    zone("Under", {100, 100, 400, 400});
    zone("Over", {300, 300, 400, 400});
    world.tap({350, 350});  // where both overlap
    world.tap({150, 150});  // only Under
    EXPECT_EQ(journal.take(),
              (Lines{"Over:down", "Over:up", "Over:click", "Under:down", "Under:up", "Under:click"}));

    // A later sibling without any handler still takes the touch: nothing below hears it.
    world.box("Cover", {0, 0, 1080, 1920});
    world.tap({150, 150});
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(EventSystemTest, TheNearestAncestorWithAHandlerReceivesTheTouch) {
    GameObject& card = zone("Card", {100, 100, 600, 600});
    // A child's rectangle counts from its parent's corner: 50 inside a card at 100 puts the icon
    // at 150 to 250, around the tap at 200.
    world.box("Icon", {50, 50, 100, 100}, &card);
    world.tap({200, 200});  // on the icon, which has no handler of its own
    EXPECT_EQ(journal.take(), (Lines{"Card:down", "Card:up", "Card:click"}));
}

TEST_F(EventSystemTest, ANonBlockingGroupLetsTouchesThroughItsWholeSubtree) {
    zone("Board", {0, 0, 1080, 1920});
    GameObject& popup = world.box("Popup", {0, 0, 1080, 1920});
    auto& group = popup.addComponent<CanvasGroup>();
    zone("Inner", {100, 100, 400, 400}, &popup);
    world.tap({200, 200});
    EXPECT_EQ(journal.take(), (Lines{"Inner:down", "Inner:up", "Inner:click"}));

    // Popup's own full-screen image would block as well, so Board hears the tap only if the group
    // lets it through both Popup and Inner.
    group.setBlocksRaycasts(false);
    world.tap({200, 200});
    EXPECT_EQ(journal.take(), (Lines{"Board:down", "Board:up", "Board:click"}));

    // Opacity alone does not hide from touches: a faded but blocking group still takes them.
    group.setBlocksRaycasts(true);
    group.setAlpha(0);
    world.tap({200, 200});
    EXPECT_EQ(journal.take(), (Lines{"Inner:down", "Inner:up", "Inner:click"}));
}

TEST_F(EventSystemTest, InactiveNodesAndNonTargetGraphicsAreNotHit) {
    zone("Board", {0, 0, 1080, 1920});
    GameObject& hidden = zone("Hidden", {100, 100, 400, 400});
    hidden.setActive(false);
    // Glass is active and lies on top, so it would win the hit if its image were still a raycast
    // target.
    GameObject& glass = zone("Glass", {100, 100, 400, 400});
    glass.getComponent<Image>()->setRaycastTarget(false);
    world.tap({200, 200});
    EXPECT_EQ(journal.take(), (Lines{"Board:down", "Board:up", "Board:click"}));
}

TEST_F(EventSystemTest, HitsFollowTheRotatedQuad) {
    GameObject& diamond = zone("Diamond", {0, 0, 400, 400});
    diamond.rect().setPivot({0.5f, 0.5f});
    diamond.rect().setAnchoredPosition({540, 960});  // centred at (540, 960)
    diamond.rect().setRotation(45);
    world.step();
    // The half side is 200. Turned by 45 degrees, an edge lies 200 from the centre along the
    // diagonal, and this point is 190 * 1.414 = 269 out.
    world.tap({540 + 190, 960 + 190});  // inside the unrotated square's corner, outside the diamond
    EXPECT_TRUE(journal.take().empty());
    world.tap({540 + 270, 960});  // beyond the square's edge, inside the diamond's tip (at 282)
    EXPECT_EQ(journal.take(), (Lines{"Diamond:down", "Diamond:up", "Diamond:click"}));
}

TEST_F(EventSystemTest, TwoFingersInOneFrameEachClickTheirOwnButton) {
    auto& left = world.box("Left", {0, 0, 540, 1920}).addComponent<Button>();
    auto& right = world.box("Right", {540, 0, 540, 1920}).addComponent<Button>();
    int l = clicks(left), r = clicks(right);
    // Both taps are queued before a frame runs, so the two fingers are handled side by side.
    world.input().tap(world.screenOf({100, 500}));
    world.input().tap(world.screenOf({900, 500}));
    world.step(2);
    EXPECT_EQ(count(l), 1);
    EXPECT_EQ(count(r), 1);

    // Without multi-touch only the first finger counts while it is down.
    world.engine.setMultiTouch(false);
    world.input().tap(world.screenOf({100, 500}));
    world.input().tap(world.screenOf({900, 500}));
    world.step(2);
    // Running totals: left goes from 1 to 2, while right keeps the 1 from the first half.
    EXPECT_EQ(count(l), 2);
    EXPECT_EQ(count(r), 1);
}

TEST_F(EventSystemTest, TheUpGoesToThePressedNodeAfterTheFingerMovedAway) {
    zone("A", {0, 0, 540, 1920});
    zone("B", {540, 0, 540, 1920});
    world.input().pointerDown(7, world.screenOf({100, 500}));
    world.step();
    EXPECT_EQ(world.ui.events().pressedObject(7)->name(), "A");
    // The move and the lift share one frame, yet the drag must still begin and end before the up
    // is sent.
    world.input().pointerMove(7, world.screenOf({900, 500}));
    world.input().pointerUp(7);
    world.step();
    // No click: it was released over B, which never heard of this finger.
    EXPECT_EQ(journal.take(), (Lines{"A:down", "A:begin-drag", "A:end-drag", "A:up"}));
    EXPECT_EQ(world.ui.events().pressedObject(7), nullptr);
}

TEST_F(EventSystemTest, ASmallWobbleIsStillAClick) {
    zone("A", {0, 0, 540, 1920});
    world.input().pointerDown(1, world.screenOf({100, 500}));
    // The finger strays by (4, 3), which is 5 canvas units: too little to begin a drag, so the
    // click survives.
    world.input().pointerMove(1, world.screenOf({104, 503}));
    world.input().pointerUp(1);
    world.step();
    EXPECT_EQ(journal.take(), (Lines{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, SwitchedOffItCancelsPressesAndIgnoresTouchesUntilSwitchedOn) {
    zone("A", {0, 0, 1080, 1920});
    world.input().pointerDown(1, world.screenOf({100, 500}));
    world.step();
    world.ui.events().setEnabled(false);
    // No frame runs between switching off and this check: setEnabled(false) itself must send the
    // cancel.
    EXPECT_EQ(journal.take(), (Lines{"A:down", "A:cancel"}));

    // This lift belongs to the press already cancelled, so it must not bring A a second up.
    world.input().pointerUp(1);
    world.tap({100, 500});
    EXPECT_TRUE(journal.take().empty());

    world.ui.events().setEnabled(true);
    world.tap({100, 500});
    EXPECT_EQ(journal.take(), (Lines{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, ACancelledPointerNeverClicks) {
    auto& button = world.box("B", {0, 0, 1080, 1920}).addComponent<Button>();
    int c = clicks(button);
    world.input().pointerDown(3, world.screenOf({100, 500}));
    world.input().pointerCancel(3);
    world.step();
    EXPECT_EQ(count(c), 0);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(EventSystemTest, InteractableRulesOfButtonsAndGroups) {
    GameObject& node = world.box("B", {0, 0, 1080, 1920});
    auto& button = node.addComponent<Button>();
    // The relay sits on the same node as the button, which shows the raw events apart from the
    // button's own click.
    journal.watch(node);
    int c = clicks(button);
    button.setInteractable(false);
    world.tap({100, 100});
    EXPECT_EQ(count(c), 0);
    // The relay beside it still hears the raw events (a press effect checks the button itself).
    EXPECT_EQ(journal.take(), (Lines{"B:down", "B:up", "B:click"}));

    button.setInteractable(true);
    // The group sits on the canvas, above the button. The button's own flag is on again, so a
    // missing click can only come from the ancestor.
    auto& group = world.canvas.addComponent<CanvasGroup>();
    group.setInteractable(false);
    world.tap({100, 100});
    EXPECT_EQ(count(c), 0);
    group.setInteractable(true);
    world.tap({100, 100});
    EXPECT_EQ(count(c), 1);
}

TEST_F(EventSystemTest, AKeyTapPressesTheCentreOfItsNodeThroughHitTesting) {
    GameObject& zoneA = zone("ZoneA", {0, 960, 1080, 960});
    // The zone's centre is (540, 1440). The key is set as "A" and pressed as "a", so case must not
    // matter.
    zoneA.addComponent<KeyTap>().setKey("A");
    world.step();  // the key tap's first frame
    world.input().pressKey("a");
    world.step();  // the key goes down and touches in the same frame
    EXPECT_EQ(journal.take(), (Lines{"ZoneA:down"}));
    // The touch lasts one frame: it lifts in the frame after the key went down, and the click
    // comes with the lift.
    world.step();
    EXPECT_EQ(journal.take(), (Lines{"ZoneA:up", "ZoneA:click"}));

    // Covered by a popup, the tap lands on the popup like a finger would.
    zone("Popup", {0, 0, 1080, 1920});
    world.input().pressKey("a");
    // One frame for the down and one for the up.
    world.step(2);
    EXPECT_EQ(journal.take(), (Lines{"Popup:down", "Popup:up", "Popup:click"}));
}

}  // namespace
}  // namespace tr
