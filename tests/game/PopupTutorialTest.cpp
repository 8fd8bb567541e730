#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PopupOver.h"
#include "game/PopupTutorial.h"
#include "game/PopupWorld.h"

namespace tap_race {
namespace {

using testing::PopupWorld;

// The very first start opens the tutorial at the first frame; that frame is t = 0.
PopupTutorial& Tutorial(PopupWorld& world) {
    world.mark = world.framesSinceStart;
    PopupTutorial* tutorial = world.uiManager().GetExistPopup<PopupTutorial>();
    EXPECT_NE(tutorial, nullptr);
    return *tutorial;
}

// The picture pair shown: 0 while tapping, 1 between taps.
int Frame(const PopupTutorial& tutorial) {
    const std::string& hand = tutorial.imgHand->sprite();
    const std::string& button = tutorial.imgButton->sprite();
    for (int i = 0; i < 2; ++i)
        if (hand == tutorial.handSprs[size_t(i)] && button == tutorial.buttonSprs[size_t(i)]) return i;
    return -1;
}

TEST(Tutorial, HandTapsThreeTimesThenRestsInAnEndlessLoopWhileShown) {
    PopupWorld world;
    PopupTutorial& tutorial = Tutorial(world);
    ASSERT_FALSE(tutorial.IsHide());
    EXPECT_EQ(world.sounds("sound_tutorial"), 1);
    // One cycle is 3.9 s: 1 s still, three taps of 0.2 s down and 0.1 s up, 2 s still.
    const std::vector<std::pair<double, int>> moments = {
        {0.50, 1}, {1.10, 0}, {1.25, 1}, {1.40, 0}, {1.55, 1}, {1.70, 0}, {1.85, 1},
        {3.80, 1}, {4.50, 1}, {5.00, 0}, {5.15, 1}, {5.60, 0}, {5.75, 1}, {7.70, 1},
    };
    for (const auto& [t, frame] : moments) {
        world.at(t);
        EXPECT_EQ(Frame(tutorial), frame) << "t = " << t;
    }

    world.at(8.85);  // in a tap: hiding stops the loop where it is
    ASSERT_EQ(Frame(tutorial), 0);
    tutorial.Hide();
    world.at(12.0);
    EXPECT_EQ(Frame(tutorial), 0);
    EXPECT_FALSE(world.engine.tweens().isTweening(std::to_string(tutorial.gameObject().instanceId())));
}

TEST(Tutorial, PlayButtonComesAfterTwoSecondsAndStartsOneMatchWithTheDefaults) {
    PopupWorld world;
    PopupTutorial& tutorial = Tutorial(world);
    tr::GameObject& play = *tutorial.btnPlay;
    tr::Vec2 centre = world.ui.events().screenCentre(play);

    world.at(1.9);
    EXPECT_FALSE(play.activeSelf());
    world.ui.input().tap(centre);  // lands on the popup, not on a button
    world.step(2);
    EXPECT_FALSE(tutorial.IsHide());
    EXPECT_EQ(world.level().MatchNumber, 0);

    world.at(2.05);
    ASSERT_TRUE(play.activeSelf());
    world.ui.input().pressKey("escape");  // the back key leaves it open
    world.step(2);
    EXPECT_FALSE(tutorial.IsHide());

    int clicks = world.sounds("sound_clickbutton");
    world.press(play, 2);
    EXPECT_TRUE(tutorial.IsHide());
    EXPECT_EQ(world.sounds("sound_clickbutton"), clicks + 1);
    LevelManager& level = world.level();
    EXPECT_EQ(level.MatchNumber, 1);
    EXPECT_EQ(level.State, GameState::Start);
    EXPECT_EQ(level.PlayerNumb, 2);
    EXPECT_EQ(level.DurationTime, 15);

    // It stays the (hidden) current popup until the results replace it; then it is gone.
    world.mark = world.framesSinceStart;
    EXPECT_NE(world.uiManager().GetExistPopup<PopupTutorial>(), nullptr);
    world.at(3.5 + 15 + 0.7 + 0.2);
    PopupOver* over = world.uiManager().GetExistPopup<PopupOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->IsHide());
    EXPECT_EQ(world.uiManager().GetExistPopup<PopupTutorial>(), nullptr);
}

}  // namespace
}  // namespace tap_race
