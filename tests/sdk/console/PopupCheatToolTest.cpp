/*
 * Drives the cheat window the way a player's finger and keyboard would, and checks what it lists,
 * shows, runs and remembers. The fixture starts a whole SDK world, opens the window found under
 * the cheat button and hands its PopupCheatTool to the tests. A test then filters the list through
 * ifMethod, selects by ShowDetail or a tap, fills the parameter rows and calls OnRunButton. The
 * outcome is read from curMethod, recentMethods and the active flags of the window and its panels.
 * Drags are spread over world steps, so the scroll view sees the movement frame by frame.
 */
#include "sdk/console/PopupCheatTool.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "sdk/console/CheatInputParaItem.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/LogCapture.h"
#include "sdk/core/SdkWorld.h"

namespace InHouseSDK {
namespace {

using test::SdkWorld;

class PopupCheatToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The configuration has to be in place before start. The failing SetNotify run further
        // down depends on it, because the command then finds no reminder component.
        world.configure(test::Config{});  // no reminders
        world.start();
        SCheatTool* tool = SCheatTool::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // window and popup without checking them again.
        ASSERT_NE(tool, nullptr);
        tool->Init(false);
        ASSERT_TRUE(tool->BtnCheat);
        window = tool->BtnCheat->find("PopupCheatTool");
        ASSERT_NE(window, nullptr);
        window->setActive(true);
        world.step();
        popup = window->getComponent<PopupCheatTool>();
        ASSERT_NE(popup, nullptr);
    }
    // Filters by each child's own flag, because a search hides the entries that do not match and
    // keeps them as children. Counting children() would give 26 whatever the search.
    std::vector<std::string> visibleChildren(tr::GameObject* container) {
        std::vector<std::string> out;
        for (tr::GameObject* c : container->children())
            if (c->activeSelf()) out.push_back(c->name());
        return out;
    }
    // Rows come in parameter order, so index i belongs to the command's i-th parameter; rows that
    // are switched off do not count.
    std::vector<CheatInputParaItem*> rows() {
        std::vector<CheatInputParaItem*> out;
        for (tr::GameObject* c : popup->pInputContain->children())
            if (c->activeSelf()) out.push_back(c->getComponent<CheatInputParaItem>());
        return out;
    }
    std::vector<std::string> recent() {
        std::vector<std::string> out;
        for (const CheatMethod* m : popup->recentMethods)
            out.push_back(m->name);
        return out;
    }
    // Runs with whatever the rows were prefilled with. A command without an answer, such as
    // DoSomeThing, closes the window, so it is switched on again for the next call.
    void runCommand(const std::string& name) {
        popup->ShowDetail(name);
        popup->OnRunButton();
        window->setActive(true);
    }

    tr::GameObject& entry(const std::string& command) {
        tr::GameObject* e = popup->pMethodContain->find(command);
        EXPECT_NE(e, nullptr) << command;
        return *e;
    }
    // A finger drags from `from` by `by` screen pixels (y down) in four moves, rests long enough
    // to fling nothing and lifts.
    void drag(tr::Vec2 from, tr::Vec2 by) {
        tr::Input& input = world.ui->input();
        input.pointerDown(7, from);
        world.step();
        // With by = {0, -200} the finger passes -50, -100, -150 and -200, one position per frame.
        // Each offset is taken from the start point, so rounding does not add up.
        for (int m = 1; m <= 4; ++m) {
            input.pointerMove(7, from + by * (float(m) / 4));
            world.step();
        }
        world.step(8);
        input.pointerUp(7);
        world.step();
    }

    // GoogleTest builds a new fixture for each test, so a search text, a selection or a recent
    // list does not carry over to the next one.
    SdkWorld world;
    tr::GameObject* window = nullptr;
    PopupCheatTool* popup = nullptr;
};

TEST_F(PopupCheatToolTest, SearchListsMatchesInCommandOrder) {
    // The number of commands in the table that SCheatToolTest.cpp spells out. Adding a command
    // changes it here, and may also change the row numbers and match counts used by the scrolling
    // test.
    EXPECT_EQ(visibleChildren(popup->pMethodContain.get()).size(), 26u);
    EXPECT_FALSE(popup->pDetail->activeSelf());
    EXPECT_FALSE(popup->pShowMessage->activeSelf());
    EXPECT_TRUE(popup->pInputMethod->activeSelf());
    popup->ifMethod->setText("fps");
    EXPECT_EQ(visibleChildren(popup->pMethodContain.get()),
              (std::vector<std::string>{"SettingFps", "ChangeFps30", "ChangeFps60", "ShowFpsDisplay",
                                        "HideFpsDisplay"}));
    popup->ifMethod->setText(" FPS ");
    EXPECT_EQ(visibleChildren(popup->pMethodContain.get()).size(), 5u);
    popup->OnClearButton();
    EXPECT_EQ(visibleChildren(popup->pMethodContain.get()).size(), 26u);
    // Entries are reused, never made twice.
    EXPECT_EQ(popup->pMethodContain->children().size(), 26u);
}

TEST_F(PopupCheatToolTest, TheListScrollsByDragAndADragPicksNoCommand) {
    tr::ScrollView* scroll = popup->methodScroll.get();
    ASSERT_NE(scroll, nullptr);
    // Entries lie two to a row: this is command 23 of 26, hence row 12 of 13.
    tr::GameObject& message = entry("ExampleMethodB");  // the twelfth row: below the view at first
    ASSERT_TRUE(tr::RectMask::hidesAll(message));
    EXPECT_TRUE(tr::RectMask::hidesAll(entry("ShowDailyReward")));
    world.tap(world.centreOf(message));
    EXPECT_EQ(popup->curMethod, nullptr) << "what the view hides cannot be tapped";

    drag(world.centreOf(entry("HideDebugButton")), {0, -200});
    EXPECT_NEAR(scroll->scrollPosition(), 400, 2);  // 200 pixels at half the reference size
    EXPECT_EQ(popup->curMethod, nullptr) << "the drag began and ended on entries";
    EXPECT_FALSE(popup->pDetail->activeSelf());
    ASSERT_FALSE(tr::RectMask::hidesAll(message));
    world.tap(world.centreOf(message));
    ASSERT_NE(popup->curMethod, nullptr);
    EXPECT_EQ(popup->curMethod->name, "ExampleMethodB");

    // Far more than the list can scroll, so the position has to stop at maxScroll with no
    // overshoot left once the finger has rested.
    drag(world.centreOf(message), {0, -5000});
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), scroll->maxScroll());
    EXPECT_FALSE(tr::RectMask::hidesAll(entry("ShowDailyReward")));
    // Searches while the list is scrolled to its end, the case in which an old position would lie
    // beyond the shorter content. Only ShowInfo and ShowFpsDisplay lack an "e", which leaves 26 -
    // 2 = 24.
    popup->ifMethod->setText("e");
    world.step();
    EXPECT_EQ(scroll->scrollPosition(), 0) << "a new search starts at the top";
    // Twenty-four commands with an "e": twelve rows.
    EXPECT_FLOAT_EQ(scroll->maxScroll(), 12 * popup->methodRowHeight - scroll->rect().size().y);
}

TEST_F(PopupCheatToolTest, DetailShowsTheSignatureAndPrefilledRows) {
    popup->ShowDetail("ExampleMethodA");
    EXPECT_EQ(popup->lblDetail->text(),
              "void ExampleMethodA(string para1, int para2, float para3, string para4)");
    std::vector<CheatInputParaItem*> r = rows();
    ASSERT_EQ(r.size(), 4u);
    // The first parameter has no default, so its row starts empty; the other three show their
    // defaults as text.
    const std::vector<std::string> texts = {"", "123", "0.4", "abc"};
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i]->ifPara->text(), texts[i]);
    // The fields drop characters that do not fit as soon as the text is set: the string row loses
    // the space and the "!", the float row loses the "x" but keeps the point.
    r[0]->ifPara->setText("a b!c9");
    EXPECT_EQ(r[0]->ifPara->text(), "abc9");
    r[2]->ifPara->setText("1x.5");
    EXPECT_EQ(r[2]->ifPara->text(), "1.5");
    popup->ShowDetail("SettingFps");
    EXPECT_EQ(popup->lblDetail->text(), "void SettingFps(int fps, int vSyncCount)");
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(PopupCheatToolTest, RunningClosesOrKeepsTheWindowByTheAnswer) {
    struct Case {
        std::string command;
        bool open;
        bool resultShown;
    };
    // The answer decides. True (ExampleMethodB) or no answer at all (DoSomeThing) closes the
    // window, false (ExampleMethodC) keeps it open, and a string keeps it open with the message
    // panel in place of the input panel.
    const std::vector<Case> cases = {
        {"ExampleMethodB", false, false},
        {"ExampleMethodC", true, false},
        {"ShowCurrentFrameRate", true, true},
        {"DoSomeThing", false, false},
    };
    for (const Case& c : cases) {
        // The case before may have closed the window. ShowCurrentFrameRate also leaves its message
        // up, so the DoSomeThing case proves as well that an old result is put away.
        window->setActive(true);
        popup->ShowDetail(c.command);
        popup->OnRunButton();
        EXPECT_EQ(window->activeSelf(), c.open) << c.command;
        EXPECT_EQ(popup->pShowMessage->activeSelf(), c.resultShown) << c.command;
        EXPECT_EQ(popup->pInputMethod->activeSelf(), !c.resultShown) << c.command;
        EXPECT_EQ(popup->curMethod, nullptr) << c.command;
    }
    window->setActive(true);
    popup->ShowDetail("ShowCurrentFrameRate");
    popup->OnRunButton();
    EXPECT_EQ(popup->lblMessage->text(), "vSyncCount = 0\ntargetFrameRate = 60");
    popup->OnClearButton();  // back to the whole list
    EXPECT_TRUE(popup->pInputMethod->activeSelf());
    EXPECT_FALSE(popup->pShowMessage->activeSelf());
    EXPECT_FALSE(popup->pDetail->activeSelf());
}

TEST_F(PopupCheatToolTest, RecentKeepsTheLastFourInFirstRunOrder) {
    for (const char* c : {"ExampleMethodC", "ShowCurrentFrameRate", "ShowLanguageSystem", "DoSomeThing"})
        runCommand(c);
    EXPECT_EQ(recent(), (std::vector<std::string>{"ExampleMethodC", "ShowCurrentFrameRate",
                                                  "ShowLanguageSystem", "DoSomeThing"}));
    runCommand("ShowCurrentFrameRate");  // already there: nothing moves
    EXPECT_EQ(recent()[1], "ShowCurrentFrameRate");
    // A fifth command pushes out the front entry, ExampleMethodC, and the others move up one
    // place: ShowCurrentFrameRate goes from index 1 to 0.
    runCommand("ChangeFps60");
    EXPECT_EQ(recent(), (std::vector<std::string>{"ShowCurrentFrameRate", "ShowLanguageSystem", "DoSomeThing",
                                                  "ChangeFps60"}));
    // The slots follow recentMethods position by position, so slot 3 carries the newest name and a
    // click on slot 0 selects the oldest.
    std::vector<tr::GameObject*> slots = popup->pRecentContain->children();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[3]->children().front()->getComponent<tr::Text>()->text(), "ChangeFps60");
    slots[0]->getComponent<tr::Button>()->onClick().invoke();
    EXPECT_EQ(popup->curMethod->name, "ShowCurrentFrameRate");
}

TEST_F(PopupCheatToolTest, AnEmptyNumberIsMinusOneAndMarked) {
    popup->ShowDetail("SettingFps");
    std::vector<CheatInputParaItem*> r = rows();
    ASSERT_EQ(r.size(), 2u);
    // Only vSyncCount gets a text. The empty fps row is read as -1, which still reaches the
    // engine, and its mark appears only with the run.
    r[1]->ifPara->setText("0");
    EXPECT_FALSE(r[0]->invalidMark->activeSelf());
    popup->OnRunButton();
    EXPECT_EQ(world.engine->targetFrameRate(), -1);
    EXPECT_TRUE(r[0]->invalidMark->activeSelf());
    EXPECT_FALSE(r[1]->invalidMark->activeSelf());
}

TEST_F(PopupCheatToolTest, NothingSelectedOrAFailingCommandChangesNothingElse) {
    popup->OnRunButton();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(popup->recentMethods.empty());

    LogCapture log;
    popup->ShowDetail("SetNotify");
    // A failed run keeps the selection, the detail panel and the window, unlike a successful one,
    // yet the command still enters the recent list.
    popup->OnRunButton();
    EXPECT_EQ(log.errors("SetNotify failed"), 1);
    EXPECT_TRUE(window->activeSelf());
    ASSERT_NE(popup->curMethod, nullptr);
    EXPECT_EQ(popup->curMethod->name, "SetNotify");
    EXPECT_EQ(recent(), (std::vector<std::string>{"SetNotify"}));
    EXPECT_TRUE(popup->pDetail->activeSelf());
}

TEST_F(PopupCheatToolTest, AnEnumerationRowHandsTheMemberAtItsPosition) {
    // The values have gaps so that a position mistaken for a value would show: the default 9 sits
    // at position 2, and choosing position 1 must give 5, not 1.
    static const CheatEnum gaps{"Gapped", {{"Low", 1}, {"Mid", 5}, {"High", 9}}};
    CheatParameter p{"level", CheatType::Enum, CheatValue{9}, &gaps};
    popup->ShowDetail("DoSomeThing");
    CheatInputParaItem* row = popup->GetInputItem(p);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->gameObject().name(), "Gapped");
    EXPECT_EQ(row->ddInput->options(), (std::vector<std::string>{"Low", "Mid", "High"}));
    EXPECT_EQ(row->ddInput->value(), 2);  // the default, found by value
    EXPECT_EQ(row->GetParaValue(), CheatValue{9});
    row->ddInput->setValue(1);
    EXPECT_EQ(row->GetParaValue(), CheatValue{5});
    // A bool row offers the toggle and switches the text field off, so its value comes from the
    // toggle's state.
    CheatParameter b{"on", CheatType::Bool, CheatValue{true}};
    CheatInputParaItem* toggle = popup->GetInputItem(b);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->tggBool->gameObject().activeSelf());
    EXPECT_FALSE(toggle->ifPara->gameObject().activeSelf());
    EXPECT_EQ(toggle->GetParaValue(), CheatValue{true});
}

}  // namespace
}  // namespace InHouseSDK
