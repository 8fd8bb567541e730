/*
 * Checks that presses are ignored for a settle time after the screen changes, both on a popup that
 * has just appeared and on the screen left under a closed one. Each case builds a fresh
 * GatedWorld, scripts one finger by frame number and compares the clicks collected at the end.
 * What counts is when a press begins, not when it is released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PressGate.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;

// A board control, and a popup over it whose button lies exactly where the board's control is.
struct GatedWorld {
    // The world comes first because the nodes below are built from it in declaration order, and
    // popup must exist before button can name it as parent.
    UiWorld world;
    GameObject& board = world.box("Board", {100, 100, 300, 300});
    GameObject& popup = world.box("Popup", {0, 0, 1080, 1920});
    GameObject& button = world.box("Button", {100, 100, 300, 300}, &popup);
    std::vector<std::string> clicks;

    GatedWorld() {
        board.addComponent<Button>().onClick().addListener([this] { clicks.push_back("board"); });
        button.addComponent<Button>().onClick().addListener([this] { clicks.push_back("popup"); });
        // Hidden at first, so the board's control can be reached until show() is called.
        popup.setActive(false);
    }
    // Meant to be called once per world, since it adds a gate component each time.
    void show() {
        popup.setActive(true);
        popup.addComponent<PressGate>().closeFor(PressGate::kSettleSeconds);
    }
};

struct Case {
    const char* what;
    int showAt;  // frame the popup appears (0: before anything)
    int downAt;  // frame the finger touches
    int upAt;    // frame it lifts
    std::vector<std::string> clicks;
};

TEST(PressGate, APopupTakesOnlyPressesThatBeginOnceItHasSettled) {
    const Case cases[] = {
        {"the second tap of a double tap, 33 ms after", 0, 2, 3, {}},
        {"a press just before the settle time", 0, 19, 22, {}},
        {"a press begun after it, released at once", 0, 22, 23, {"popup"}},
        {"a press begun early and held long past it", 0, 5, 60, {}},
        {"a finger already down when the popup appeared", 3, 1, 60, {}},
    };
    for (const Case& c : cases) {
        GatedWorld w;
        for (int frame = 0; frame <= 60; ++frame) {
            // The popup appears before the same frame's input. In the last case the finger presses
            // the board at frame 1 and lifts over the popup at frame 60, so neither button clicks.
            if (frame == c.showAt) w.show();
            if (frame == c.downAt) w.world.input().pointerDown(1, w.world.screenOf({200, 200}));
            if (frame == c.upAt) w.world.input().pointerUp(1);
            w.world.step();
        }
        EXPECT_EQ(w.clicks, c.clicks) << c.what;
    }
}

TEST(PressGate, TheScreenUnderAClosedViewIgnoresPressesForAMoment) {
    struct HoldCase {
        int downAt;  // frames after the hold
        std::vector<std::string> clicks;
    } cases[] = {{2, {}}, {20, {}}, {22, {"board"}}};
    for (const HoldCase& c : cases) {
        GatedWorld w;
        // The popup stays hidden here; the hold is placed on the event system itself, so it covers
        // the bare board.
        w.world.ui.events().holdPresses(PressGate::kSettleSeconds);
        for (int frame = 1; frame <= 30; ++frame) {
            if (frame == c.downAt) w.world.input().pointerDown(1, w.world.screenOf({200, 200}));
            if (frame == c.downAt + 1) w.world.input().pointerUp(1);
            w.world.step();
        }
        EXPECT_EQ(w.clicks, c.clicks) << "down " << c.downAt << " frames after the hold";
    }
}

}  // namespace
}  // namespace tr
