/*
 * Feeds key, pointer and text events into an Input by hand and checks what each frame sees of
 * them. The calls queue events and beginFrame makes them visible, so a test raises events, starts
 * a frame and then reads the state. Presses, typed text and pointer events last for that one
 * frame, while a held pointer stays held until its Up or a reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"

namespace tr {
namespace {

TEST(Input, TheBackKeyCountsOncePerPress) {
    Input in;
    struct Step {
        const char* event;  // "down", "repeat", "up" or "" for a quiet frame
        bool back;
    };
    // The rows share one Input, so each starts from the key state the last one left. The second
    // "down" counts because "up" freed the key; the third does not, because the key is still held.
    const Step steps[] = {{"down", true}, {"repeat", false}, {"", false},    {"repeat", false},
                          {"up", false},  {"down", true},    {"down", false}};
    for (const Step& s : steps) {
        std::string e = s.event;
        if (e == "down") in.keyDown("Escape");
        if (e == "repeat") in.keyDown("escape", true);
        if (e == "up") in.keyUp("escape");
        in.beginFrame();
        EXPECT_EQ(in.backPressed(), s.back) << e;
    }
    in.keyUp("escape");
    in.keyDown("back");  // the platform's own back key
    in.beginFrame();
    EXPECT_TRUE(in.backPressed());
}

TEST(Input, EventsWaitForTheNextFrameAndATapLiftsOneFrameLater) {
    Input in;
    int id = in.tap({10, 20});
    in.pointerDown(0, {5, 5});
    in.pointerMove(0, {6, 7});
    EXPECT_TRUE(in.pointerEvents().empty());
    in.beginFrame();
    // The tap's Down comes first, then pointer 0's Down and Move. The tap's Up is kept back for
    // the next frame, which is why two pointers are held here.
    ASSERT_EQ(in.pointerEvents().size(), 3u);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(in.pointerEvents()[0].id, id);
    EXPECT_EQ(in.heldPointers().size(), 2u);
    in.pointerUp(0);  // no position: where it last was
    in.beginFrame();
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[0].id, id);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Up);
    EXPECT_EQ(in.pointerEvents()[1].position, (Vec2{6, 7}));
    EXPECT_TRUE(in.heldPointers().empty());
    in.beginFrame();
    EXPECT_TRUE(in.pointerEvents().empty());
}

TEST(Input, TypedTextAndKeysLastOneFrame) {
    Input in;
    in.typeText("xin ");
    in.typeText("chào");
    in.pressKey("A");
    in.beginFrame();
    EXPECT_EQ(in.typedText(), "xin chào");
    EXPECT_TRUE(in.keyPressed("a"));
    EXPECT_TRUE(in.keyHeld("a"));
    in.beginFrame();
    EXPECT_EQ(in.typedText(), "");
    EXPECT_FALSE(in.keyPressed("a"));
    EXPECT_FALSE(in.keyHeld("a"));
}

TEST(Input, ResetCancelsThePointersThatAreDown) {
    Input in;
    in.pointerDown(3, {1, 1});
    in.keyDown("space");
    in.beginFrame();
    in.pointerMove(3, {2, 2});  // dropped by the reset
    in.reset();
    // The key is let go at once, without a beginFrame, while the pointer's Cancel waits for the
    // next frame.
    EXPECT_FALSE(in.keyHeld("space"));
    in.beginFrame();
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Cancel);
    EXPECT_EQ(in.pointerEvents()[0].id, 3);
    EXPECT_TRUE(in.heldPointers().empty());
}

}  // namespace
}  // namespace tr
