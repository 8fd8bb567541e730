/*
 * Drives the route from a long press to the cheat console's floating button, then the button
 * itself. Each test advances the engine by hand with steps or simulated seconds and reads the
 * component's state directly, without waiting on a real clock. The fixture prepares a 1080x1920
 * world with a CheatActiveButton in it and skips its tests when the console is built off, while
 * one separate test covers that build. Screen positions are y up but pointer input is y down, so
 * points are flipped before they are sent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/console/CheatActiveButton.h"
#include "sdk/console/CheatToolButton.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/SdkWorld.h"

namespace InHouseSDK {
namespace {

using test::SdkWorld;

// The snap is checked as plain arithmetic, with no world. For {100, 900} the distances are 100
// left, 980 right, 900 bottom and 1020 top, so the left edge wins and x becomes the half width,
// 60. For {1000, 1910} the top is 10 away and the right 80, so y becomes 1920 - 60 = 1860.
TEST(CheatSnapTest, GoesToTheNearestEdgeKeptInsideTheScreen) {
    const tr::Vec2 screen{1080, 1920}, half{60, 60};
    struct Case {
        tr::Vec2 letGo;
        tr::Vec3 target;
    };
    const std::vector<Case> cases = {
        {{100, 900}, {60, 900, 0}},      {{500, 1900}, {500, 1860, 0}},
        {{1070, 10}, {1020, 60, 0}},   // h = v: bottom edge, x kept inside
        {{-40, 30}, {60, 60, 0}},      // off the left edge: a negative distance still wins
        {{540, 960}, {1020, 960, 0}},  // left = right: a tie goes right
        {{1000, 1910}, {1000, 1860, 0}}, {{1030, 700}, {1020, 700, 0}},
    };
    for (const Case& c : cases) {
        tr::Vec3 t = CheatSnapTarget(c.letGo, half, screen);
        EXPECT_EQ(t, c.target) << c.letGo.x << "," << c.letGo.y;
    }
}

class CheatButtonsTest : public ::testing::Test {
  protected:
    // A skip here also keeps the test body from running, so no test meets the null area. The
    // screen size is set before the component exists, and one step passes before any pointer event
    // reaches it.
    void SetUp() override {
        if (!TR_CHEAT_CONSOLE) GTEST_SKIP() << "the console is built off";
        world.start();
        world.engine->setScreenSize(1080, 1920);
        area = &world.engine->scene().create("Area").addComponent<CheatActiveButton>();
        world.step();
    }
    SCheatTool* toolIfMade() {
        // Asking for the instance would make it; look at the scene instead.
        for (tr::GameObject* root : world.engine->scene().roots())
            if (root->name() == SCheatTool::CHEAT_BUTTON_NAME) return SCheatTool::Instance();
        return nullptr;
    }
    // Leaves the pointer down on return, so a test can add more time to the same press or choose
    // how it ends.
    void hold(double seconds) {
        tr::PointerEvent e;
        area->onPointerDown(e);
        world.seconds(seconds);
    }
    void release() {
        tr::PointerEvent e;
        area->onPointerUp(e);
    }
    // Needs ActiveCheatButton to have run first: the lookups are dereferenced without a check.
    CheatToolButton& floating() {
        tr::GameObject* button = SCheatTool::Instance()->BtnCheat->find("CheatButton");
        return *button->getComponent<CheatToolButton>();
    }
    // Screen pixels, y up, as the button reports them; input takes y down.
    tr::Vec2 down(tr::Vec2 p) const { return {p.x, 1920 - p.y}; }

    SdkWorld world;
    CheatActiveButton* area = nullptr;
};

// Builds its own world because the fixture skips this build. Six seconds is past the five that
// would complete a hold.
TEST(CheatConsoleOff, HoldingTheAreaDoesNothingInAStoreBuild) {
    if (TR_CHEAT_CONSOLE) GTEST_SKIP() << "the console is built on";
    SdkWorld world;
    world.start();
    CheatActiveButton& area = world.engine->scene().create("Area").addComponent<CheatActiveButton>();
    world.step();
    tr::PointerEvent e;
    area.onPointerDown(e);
    world.seconds(6);
    area.onPointerUp(e);
    for (tr::GameObject* root : world.engine->scene().roots())
        EXPECT_NE(root->name(), SCheatTool::CHEAT_BUTTON_NAME);
    EXPECT_FALSE(area.isHoldDown);
}

TEST_F(CheatButtonsTest, HoldingFiveSecondsShowsTheFloatingButtonOnce) {
    hold(4.9);
    release();
    EXPECT_EQ(area->cacheTime, 0);
    EXPECT_EQ(toolIfMade(), nullptr);
    // Two presses of 4.9 s make 9.8 s in all, so a timer that kept its count across the release
    // would have shown the button by now.
    hold(4.9);  // starts again from 0
    EXPECT_EQ(toolIfMade(), nullptr);
    world.seconds(0.1);
    ASSERT_NE(toolIfMade(), nullptr);
    EXPECT_TRUE(SCheatTool::Instance()->BtnCheat->activeInHierarchy());
    // The finger is still down here: completing the hold resets the state by itself, without a
    // release.
    EXPECT_FALSE(area->isHoldDown);
    EXPECT_EQ(area->cacheTime, 0);
}

TEST_F(CheatButtonsTest, PauseCancelAndZeroTimeScaleNeverCompleteTheHold) {
    hold(4.0);
    world.engine->setAppPaused(true);
    world.engine->setAppPaused(false);
    EXPECT_FALSE(area->isHoldDown);
    // 4 s before the pause plus 2 s after it make 6 s, so a hold that survived the pause would
    // have completed.
    world.seconds(2);
    EXPECT_EQ(toolIfMade(), nullptr);

    hold(4.0);
    tr::PointerEvent lost;
    lost.cancelled = true;  // the finger was lost: no release comes
    area->onPointerUp(lost);
    EXPECT_FALSE(area->isHoldDown);
    world.seconds(2);
    EXPECT_EQ(toolIfMade(), nullptr);

    world.engine->time().setTimeScale(0);
    hold(30);
    EXPECT_EQ(toolIfMade(), nullptr);
    EXPECT_EQ(area->cacheTime, 0);
}

TEST_F(CheatButtonsTest, DragSnapsWithAQuarterSecondGlideInRealTime) {
    area->ActiveCheatButton();
    world.step(2);
    CheatToolButton& button = floating();
    ASSERT_EQ(button.halfSize, (tr::Vec2{75, 75}));  // 150 units at a scale of 1 on 1080x1920
    // With game time stopped, the glide can only finish if it runs on unscaled time.
    world.engine->time().setTimeScale(0);
    tr::Vec2 from = button.ScreenPosition().xy();
    world.ui->input().pointerDown(1, down(from));
    world.step();
    world.ui->input().pointerMove(1, down({300, 800}));
    world.step();
    world.ui->input().pointerMove(1, down({100, 900}));
    world.step();
    EXPECT_EQ(button.ScreenPosition(), (tr::Vec3{100, 900, 0}));
    world.ui->input().pointerUp(1, down({100, 900}));
    world.step();
    ASSERT_TRUE(button.moveToPosCoroutine);
    // The button was let go 100 from the left edge, nearer than any other, so its centre goes to x
    // = 75, its half width, and y stays at 900.
    EXPECT_EQ(button.moveToPosCoroutine->target, (tr::Vec3{75, 900, 0}));
    world.step(16);
    EXPECT_FALSE(button.moveToPosCoroutine);
    EXPECT_EQ(button.ScreenPosition(), (tr::Vec3{75, 900, 0}));
    // The release ended a drag: no window.
    EXPECT_FALSE(button.pCheatPopup->activeSelf());
}

TEST(CheatButtonStart, StartsAtTheNearestEdgeOnAnyScreen) {
    if (!TR_CHEAT_CONSOLE) GTEST_SKIP() << "the console is built off";
    struct Case {
        int width, height;
        tr::Vec3 at;  // the template's spot (1005, 1300 of 1080x1920) taken to its nearest edge
    };
    // At 1280x720 the scale is 1280 / 1920 = 2/3, so x is 1005 * 2/3 = 670 and the half size 75 *
    // 2/3 = 50. The template's y, 1300, lies above the landscape screen, and the top edge puts it
    // at 720 - 50 = 670. At 540x960 everything halves.
    const std::vector<Case> cases = {
        {1280, 720, {670, 670, 0}},  // landscape (its own reference, 1920x1080): the top edge is nearest
        {1920, 1080, {1005, 1005, 0}},
        {540, 960, {502.5f, 650, 0}},  // portrait: already at the right edge
        {1080, 1920, {1005, 1300, 0}},
    };
    for (const Case& c : cases) {
        SdkWorld world;
        world.start();
        world.engine->setScreenSize(c.width, c.height);
        world.engine->scene().create("Area").addComponent<CheatActiveButton>().ActiveCheatButton();
        world.step();
        tr::GameObject* root = SCheatTool::Instance()->BtnCheat.get();
        ASSERT_NE(root, nullptr);
        CheatToolButton& button = *root->find("CheatButton")->getComponent<CheatToolButton>();
        EXPECT_EQ(button.ScreenPosition(), c.at) << c.width << "x" << c.height;
        EXPECT_FALSE(button.moveToPosCoroutine) << "no glide from the middle of the screen";
        // The extra frames would reveal a glide or a second snap that began late.
        world.step(20);
        EXPECT_EQ(button.ScreenPosition(), c.at) << c.width << "x" << c.height;
    }
}

TEST_F(CheatButtonsTest, OnlyATapOpensTheWindow) {
    area->ActiveCheatButton();
    world.step(2);
    CheatToolButton& button = floating();
    EXPECT_FALSE(button.pCheatPopup->activeSelf());
    world.tap(down(button.ScreenPosition().xy()));
    EXPECT_TRUE(button.pCheatPopup->activeSelf());
}

}  // namespace
}  // namespace InHouseSDK
