/*
 * Plays touches and keys into a small UI world and checks how toggles, sliders, input fields and
 * dropdowns change their value and whom they tell about it. Controls are placed in canvas units,
 * the world delivers the input, and listeners collect what they hear in lists. Comparing whole
 * lists shows the order of notifications and also that no extra one came. Values set by code are
 * checked the same way, in their notifying and silent forms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTestKit.h"

namespace tr {
namespace {

using testing::UiWorld;
using Lines = std::vector<std::string>;

// Three toggles of one group stand side by side, each 300 units wide: a tap at x 150 hits T0 and
// one at x 450 hits T1. The world is declared first because the group is created on its canvas.
class ToggleGroupTest : public ::testing::Test {
  protected:
    UiWorld world;
    ToggleGroup& group = world.canvas.addComponent<ToggleGroup>();
    // Plain pointers to components that belong to their nodes in the world; they are good only
    // while those nodes exist.
    std::vector<Toggle*> toggles;
    Lines heard;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            GameObject& node = world.box("T" + std::to_string(i), {float(i) * 300, 0, 300, 300});
            GameObject& check = world.box("Check", {0, 0, 100, 100}, &node);
            auto& t = node.addComponent<Toggle>();
            t.setGraphic(&check);
            t.setGroup(&group);
            // The index is captured by value, since the loop variable is gone when a toggle speaks
            // up.
            t.onValueChanged().addListener(
                [this, i](bool on) { heard.push_back("T" + std::to_string(i) + (on ? ":on" : ":off")); });
            toggles.push_back(&t);
        }
    }
    // Hands out the lines and leaves the list empty, so each check sees only what was heard since
    // the one before.
    Lines take() { return std::exchange(heard, {}); }
    std::vector<bool> states() const {
        std::vector<bool> out;
        for (Toggle* t : toggles)
            out.push_back(t->isOn());
        return out;
    }
};

TEST_F(ToggleGroupTest, AClickSwitchesTheOthersOffAndTheirNotificationsComeFirst) {
    world.tap({150, 150});
    EXPECT_EQ(take(), (Lines{"T0:on"}));
    world.tap({450, 150});
    // T0's listener runs before T1's, so a handler shared by the group ends with T1's value.
    EXPECT_EQ(take(), (Lines{"T0:off", "T1:on"}));
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(toggles[0]->graphic()->activeSelf());
    EXPECT_TRUE(toggles[1]->graphic()->activeSelf());

    // The one that is on stays on when switching off is not allowed, and says nothing.
    world.tap({450, 150});
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(toggles[1]->isOn());
    // With this allowed, the same tap on the active toggle turns it off and the group is left with
    // none on.
    group.setAllowSwitchOff(true);
    world.tap({450, 150});
    EXPECT_EQ(take(), (Lines{"T1:off"}));
}

TEST_F(ToggleGroupTest, SettingWithoutNotifySwitchesTheOthersOffSilently) {
    toggles[0]->setIsOn(true);
    // Throws away the "T0:on" from the setup step, so the next check sees only the silent change.
    take();
    // Silent covers both sides, T2 going on and T0 going off, yet the check marks must still
    // follow the states.
    toggles[2]->setIsOnWithoutNotify(true);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(toggles[0]->graphic()->activeSelf());
    EXPECT_TRUE(toggles[2]->graphic()->activeSelf());
    // Setting the state it already has is not a change.
    toggles[2]->setIsOn(true);
    EXPECT_TRUE(take().empty());
}

TEST(Toggle, WithoutAGroupAClickFlipsIt) {
    UiWorld world;
    auto& t = world.box("T", {0, 0, 300, 300}).addComponent<Toggle>();
    world.tap({10, 10});
    EXPECT_TRUE(t.isOn());
    world.tap({10, 10});
    EXPECT_FALSE(t.isOn());
}

// The slider is 800 units wide from x 100, and the fill area is stretched over all of it. A touch
// at x therefore stands for (x - 100) / 800 of the range.
class SliderTest : public ::testing::Test {
  protected:
    UiWorld world;
    GameObject& node = world.box("Slider", {100, 100, 800, 100});
    GameObject& area = world.engine.scene().create("Fill Area", &node);
    GameObject& fill = world.engine.scene().create("Fill", &area);
    Slider& slider = node.addComponent<Slider>();
    std::vector<float> heard;

    void SetUp() override {
        area.rect().stretchToParent();
        // With no offsets the fill's edges lie exactly on its anchors, so moving the anchor
        // maximum alone sets its width.
        fill.rect().setOffsets({0, 0}, {0, 0});
        fill.addComponent<Image>();
        slider.setFillRect(&fill);
        slider.onValueChanged().addListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, TheFillsAnchorMaxFollowsTheValue) {
    slider.setMinValue(10);
    slider.setMaxValue(20);
    slider.setValue(17.5f);
    // (17.5 - 10) / (20 - 10) = 0.75, and 0.75 of the 800 units is a fill 600 wide.
    EXPECT_EQ(fill.rect().anchorMax(), (Vec2{0.75f, 1}));
    EXPECT_FLOAT_EQ(fill.rect().size().x, 600);
    slider.setValueWithoutNotify(30);  // clamped
    EXPECT_EQ(fill.rect().anchorMax(), (Vec2{1, 1}));
    // Only setValue notifies: the range change and setValueWithoutNotify clamp silently.
    EXPECT_EQ(heard, (std::vector<float>{17.5f}));
}

TEST_F(SliderTest, DraggingSetsTheValueUnlessItIsAProgressBar) {
    slider.setWholeNumbers(true);
    slider.setMaxValue(10);
    // The press alone already sets a value: 240 / 800 = 0.3 of 10 is 3. The move to 610 / 800 =
    // 0.7625 gives 7.625, rounded to 8. Both are heard although one step handles the press, the
    // move and the release.
    world.input().pointerDown(1, world.screenOf({100 + 240, 150}));
    world.input().pointerMove(1, world.screenOf({100 + 610, 150}));
    world.input().pointerUp(1);
    world.step();
    EXPECT_EQ(heard, (std::vector<float>{3, 8}));  // 0.3 and 0.7625, rounded
    EXPECT_FLOAT_EQ(slider.value(), 8);

    // As a progress bar it ignores touches. This tap at 700 / 800 would otherwise give 8.75,
    // rounded to 9.
    slider.setInteractable(false);
    world.tap({100 + 700, 150});
    EXPECT_FLOAT_EQ(slider.value(), 8);
}

TEST(InputField, TheInputTellsATouchOnAFieldBeforeTheFieldHearsIt) {
    UiWorld world;
    GameObject& node = world.box("Name", {0, 0, 600, 100});
    auto& field = node.addComponent<InputField>();
    world.box("Picture", {0, 200, 600, 100});
    // Lets the layout settle before positions are asked about.
    world.step();
    struct Row {
        const char* what;
        Vec2 at;  // canvas units
        bool interactable, onField;
    } rows[] = {
        {"on the field", {300, 50}, true, true},
        {"on a picture", {300, 250}, true, false},
        {"on nothing", {900, 900}, true, false},
        {"on a field that takes no input", {300, 50}, false, false},
    };
    // The first and last rows use the same point, so only the interactable flag can make their
    // answers differ. No step is run between setting it and asking, so the answer has to reflect
    // the flag at once.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        field.setInteractable(row.interactable);
        EXPECT_EQ(world.input().overTextField(world.screenOf(row.at)), row.onField);
    }
    EXPECT_FALSE(Input().overTextField({10, 10})) << "without a UI there is no field";
}

TEST(InputField, TypedTextGoesInUntilReturnEndsTheEditing) {
    UiWorld world;
    GameObject& node = world.box("Name", {0, 0, 600, 100});
    GameObject& label = world.engine.scene().create("Text", &node);
    GameObject& hint = world.engine.scene().create("Placeholder", &node);
    auto& field = node.addComponent<InputField>();
    field.setTextComponent(&label.addComponent<Text>());
    field.setPlaceholder(&hint);
    // The limit counts characters, not bytes: "Việt" is four characters but more than five bytes
    // in UTF-8, and it has to fit whole.
    field.setCharacterLimit(5);
    Lines changes, ends;
    field.onValueChanged().addListener([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit().addListener([&](const std::string& s) { ends.push_back(s); });
    EXPECT_TRUE(hint.activeSelf());

    // Must leave no trace: the list of changes checked below begins with "Việt".
    world.input().typeText("ignored");  // not focused yet
    EXPECT_FALSE(world.input().textEntry());
    world.tap({10, 10});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(world.input().textEntry());  // a phone shows its keyboard now
    world.input().typeText("Việt");
    world.step();
    // One place is left, so only the "n" goes in and the rest is dropped. The listener hears
    // "Việtn", and the backspace brings back "Việt".
    world.input().typeText("nam!");  // over the limit of 5 characters
    world.step();
    world.input().keyDown("backspace");
    world.step();
    EXPECT_EQ(field.text(), "Việt");
    EXPECT_EQ(label.getComponent<Text>()->text(), "Việt");
    EXPECT_FALSE(hint.activeSelf());
    world.input().pressKey("return");
    world.step();
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(world.input().textEntry());
    EXPECT_EQ(changes, (Lines{"Việt", "Việtn", "Việt"}));
    // Return ends the editing with a single notification that carries the final text, and adds
    // nothing to the text itself.
    EXPECT_EQ(ends, (Lines{"Việt"}));

    // A touch elsewhere also ends the editing.
    world.tap({10, 10});
    world.tap({900, 900});
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(world.input().textEntry());
    // The second ending is reported too, although the text did not change in between.
    EXPECT_EQ(ends.size(), 2u);
}

TEST(Dropdown, AClickOpensTheOptionsAboveEverythingAndChoosingOneSetsTheValue) {
    UiWorld world;
    GameObject& node = world.box("Mode", {100, 1500, 500, 100});
    GameObject& caption = world.engine.scene().create("Label", &node);
    auto& dropdown = node.addComponent<Dropdown>();
    dropdown.setCaptionText(&caption.addComponent<Text>());
    dropdown.setValueWithoutNotify(5);  // before the options, as a template may give it
    dropdown.setOptions({"Easy", "Normal", "Hard"});
    // Index 5 does not exist among three options, so it is brought down to the last one, "Hard".
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.getComponent<Text>()->text(), "Hard");
    // Done before the listener is added, and silently, so the only value heard later is the one
    // from the tap.
    dropdown.setValueWithoutNotify(0);
    std::vector<int> heard;
    dropdown.onValueChanged().addListener([&](int v) { heard.push_back(v); });
    EXPECT_EQ(caption.getComponent<Text>()->text(), "Easy");
    // Something that would otherwise take touches, drawn after the dropdown.
    world.box("Later", {0, 0, 1080, 1920}).addComponent<Button>();

    dropdown.show();
    ASSERT_TRUE(dropdown.isExpanded());
    // Items are named by index from 0, so Item2 is the third option, "Hard".
    GameObject* item2 = dropdown.list()->find("Items/Item2");
    ASSERT_NE(item2, nullptr);
    // The new list needs a frame of layout before a tap can find its items.
    world.step();
    // The list opens below the dropdown, one item per dropdown height.
    world.tap({300, 1500 - 250});
    // The dropdown's lower edge is at y 1500 and items are 100 high, so they cover 1400..1500,
    // 1300..1400 and 1200..1300. The tap at 1250 falls on the third, index 2. The full-screen
    // button drawn later does not take the touch.
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(caption.getComponent<Text>()->text(), "Hard");
    EXPECT_FALSE(dropdown.isExpanded());

    // A touch outside the open list closes it without a change.
    dropdown.show();
    world.step();
    // This point is to the right of the list, which lies under a dropdown spanning x 100..600.
    world.tap({900, 100});
    EXPECT_FALSE(dropdown.isExpanded());
    // Still the one value from the earlier choice: closing without choosing notifies no one.
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace tr
