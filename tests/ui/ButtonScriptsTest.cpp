/*
 * Checks the button scripts on small nodes described in JSON inside the tests and instantiated
 * under the test canvas. Presses go through the simulated pointer, or straight to the script's
 * handler, and the results are read from the node's scale, the button's transition and a count of
 * click sounds. The toggle test watches which of two child nodes is active as its state is changed
 * by different routes.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/assets/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/SToggleButton.h"
#include "ui/UIScaleButton.h"

namespace ui_test {
namespace {

using tap_race::UIScaleButton;

class ButtonScriptsTest : public ::testing::Test {
  protected:
    // The sound hook is static and the lambda captures this fixture, so the destructor has to
    // clear it; left in place, it would point at a destroyed object during the next test.
    ButtonScriptsTest() {
        UIScaleButton::SetClickSound([this] { ++sounds; });
    }
    ~ButtonScriptsTest() override { UIScaleButton::SetClickSound(nullptr); }

    tr::GameObject& make(const tr::Json& node) {
        tr::TemplateResult made = world.templates.instantiate(node, "test button", &world.node("Canvas"));
        EXPECT_TRUE(made) << made.error;
        return *made.root;
    }

    UiTestWorld world;
    int sounds = 0;
};

// The scale while down is stated apart from the target because the two differ when the button does
// not react or the target is smaller than the rest scale.
struct PressCase {
    float from, to;
    bool ignoreSound, interactable;
    float scaleWhileDown;
    int sounds;
};
std::ostream& operator<<(std::ostream& os, const PressCase& c) {
    return os << "from " << c.from << " to " << c.to << (c.ignoreSound ? ", silent" : "")
              << (c.interactable ? "" : ", not interactable");
}

class UIScaleButtonPress : public ButtonScriptsTest, public ::testing::WithParamInterface<PressCase> {};

// The down and up calls must carry the same pointer id, here 7, and a frame is stepped after each
// before the scale and the sound count are read. The sound count is compared again after release
// to show that it belongs to touch down alone.
TEST_P(UIScaleButtonPress, GrowsWhileDownAndSoundsAtTouchDown) {
    const PressCase& c = GetParam();
    tr::GameObject& button = make(
        {{"name", "Play"},
         {"rect", {{"size", {300, 200}}}},
         {"components",
          {{{"type", "Image"}},
           {{"type", "Button"}, {"interactable", c.interactable}},
           {{"type", "PointerRelay"}},
           {{"type", "UIScaleButton"}, {"from", c.from}, {"to", c.to}, {"ignoreSound", c.ignoreSound}}}}});
    EXPECT_EQ(button.rect().localScale().x, c.from) << "the rest scale is set at creation";
    world.step();
    tr::Vec2 centre = world.ui.events().screenCentre(button);
    world.ui.input().pointerDown(7, centre);
    world.step();
    EXPECT_EQ(button.rect().localScale(), (tr::Vec3{c.scaleWhileDown, c.scaleWhileDown, c.scaleWhileDown}));
    EXPECT_EQ(sounds, c.sounds);
    world.ui.input().pointerUp(7);
    world.step();
    EXPECT_EQ(button.rect().localScale().x, c.from);
    EXPECT_EQ(sounds, c.sounds) << "nothing sounds on release";
}

// Growth and sound are independent. Equal scales still sound, ignoreSound silences a button that
// still grows, and a button that is not interactable does neither. In the last case a target of
// 1.0 below the rest scale of 1.2 is not applied, so the button stays at 1.2 and still sounds.
INSTANTIATE_TEST_SUITE_P(Cases, UIScaleButtonPress,
                         ::testing::Values(PressCase{1.0f, 1.1f, false, true, 1.1f, 1},
                                           PressCase{1.0f, 1.0f, false, true, 1.0f, 1},
                                           PressCase{1.0f, 1.1f, true, true, 1.1f, 0},
                                           PressCase{1.0f, 1.1f, false, false, 1.0f, 0},
                                           PressCase{1.2f, 1.0f, false, true, 1.2f, 1}));

// Setting ignoreTransition makes the script leave the button's transition alone, so ColorTint
// remains; without it the script sets the transition to None.
TEST_F(ButtonScriptsTest, TheButtonsOwnColourChangeIsOffUnlessKept) {
    for (bool keep : {false, true}) {
        tr::GameObject& node = make({{"name", "B"},
                                     {"components",
                                      {{{"type", "Image"}},
                                       {{"type", "Button"}},
                                       {{"type", "PointerRelay"}},
                                       {{"type", "UIScaleButton"}, {"ignoreTransition", keep}}}}});
        EXPECT_EQ(node.getComponent<tr::Button>()->transition(),
                  keep ? tr::Selectable::Transition::ColorTint : tr::Selectable::Transition::None);
    }
}

// The handler is called directly, so this node needs no PointerRelay. The template gives no scales
// either, so the expected 1.1 is the script's default target.
TEST_F(ButtonScriptsTest, WithoutASoundHookAPressStillScales) {
    UIScaleButton::SetClickSound(nullptr);
    tr::GameObject& node =
        make({{"name", "B"},
              {"components", {{{"type", "Image"}}, {{"type", "Button"}}, {{"type", "UIScaleButton"}}}}});
    node.getComponent<UIScaleButton>()->OnPointerDown();
    EXPECT_FLOAT_EQ(node.rect().localScale().x, 1.1f);
}

// The template names the two looks by child node and binds the toggle's change event to Init. Init
// and SwitchState update both the flag and the active child, while SetIsEnable writes only the
// flag. That is why the Off look is still showing until the toggle's change reaches Init.
TEST_F(ButtonScriptsTest, SToggleButtonShowsOneLookAndSettingTheFlagAloneKeepsIt) {
    tr::GameObject& node =
        make({{"name", "Sound"},
              {"components",
               {{{"type", "Image"}},
                {{"type", "Toggle"}, {"onValueChanged", {{"handler", "SToggleButton.Init"}}}},
                {{"type", "SToggleButton"}, {"gEnable", "On"}, {"gDisable", "Off"}}}},
              {"children", {{{"name", "On"}}, {{"name", "Off"}}}}});
    auto* toggle = node.getComponent<InHouseSDK::SToggleButton>();
    struct {
        tr::GameObject *on, *off;
    } looks{node.find("On"), node.find("Off")};
    toggle->Init(true);
    EXPECT_TRUE(toggle->IsEnable());
    EXPECT_TRUE(looks.on->activeSelf());
    EXPECT_FALSE(looks.off->activeSelf());
    toggle->SwitchState();
    EXPECT_FALSE(toggle->IsEnable());
    EXPECT_FALSE(looks.on->activeSelf());
    EXPECT_TRUE(looks.off->activeSelf());
    toggle->SetIsEnable(true);
    EXPECT_FALSE(looks.on->activeSelf()) << "the flag alone does not change the look";
    node.getComponent<tr::Toggle>()->setIsOn(true);
    EXPECT_TRUE(looks.on->activeSelf()) << "bound in the template to the toggle's change";
}

}  // namespace
}  // namespace ui_test
