/*
 * Checks the cheat tool's command table, the running of its commands and the text conversion
 * behind its parameter rows. The CheatToolTest fixture starts a world, and its run() takes a
 * command from its name through GetMethodInfo to SCheatTool::Run. A filled result means that the
 * command ran, even if it has no value to give; an empty one means that it failed or that the
 * values did not fit. Effects are then read from the engine, the log or the scene. The
 * CheatTextTest cases need no world and call the parsing and formatting functions directly.
 */
#include "sdk/console/SCheatTool.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LogConsole.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "sdk/console/CheatText.h"
#include "sdk/core/LogCapture.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/services/SPushNotification.h"

namespace InHouseSDK {
namespace {

using test::SdkWorld;

// Keeps the order of the input, so a comparison with the result checks the order of the matches as
// well as their presence.
std::vector<std::string> names(const std::vector<const CheatMethod*>& methods) {
    std::vector<std::string> out;
    for (const CheatMethod* m : methods)
        out.push_back(m->name);
    return out;
}

class CheatToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.start();
        tool = SCheatTool::Instance();
        ASSERT_NE(tool, nullptr);
    }
    std::optional<CheatValue> run(const std::string& name, std::vector<CheatValue> values = {}) {
        const CheatMethod* m = tool->GetMethodInfo(name);
        // The ASSERT macros need a function that returns void, so a missing command is reported
        // without stopping here, and the null pointer is then turned into an empty result.
        EXPECT_NE(m, nullptr) << name;
        return m ? tool->Run(*m, values) : std::nullopt;
    }

    SdkWorld world;
    SCheatTool* tool = nullptr;
};

TEST_F(CheatToolTest, ListsEveryCommandInOrderWithItsSignature) {
    // Fixes the order as well as the names and signatures. A new, renamed or moved command must be
    // entered here, and the counts and rows in PopupCheatToolTest.cpp follow the same list.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"HideCheatButton", "void HideCheatButton()"},
        {"ShowDebugButton", "void ShowDebugButton()"},
        {"HideDebugButton", "void HideDebugButton()"},
        {"ShowCurrentFrameRate", "string ShowCurrentFrameRate()"},
        {"ShowLanguageSystem", "string ShowLanguageSystem()"},
        {"SettingFps", "void SettingFps(int fps, int vSyncCount)"},
        {"ChangeFps30", "void ChangeFps30()"},
        {"ChangeFps60", "void ChangeFps60()"},
        {"ShowFpsDisplay", "void ShowFpsDisplay()"},
        {"HideFpsDisplay", "void HideFpsDisplay()"},
        {"ShowMessage", "void ShowMessage()"},
        {"ShowSuggest", "void ShowSuggest()"},
        {"ShowRate", "void ShowRate()"},
        {"ShowForceUpdate", "void ShowForceUpdate()"},
        {"ShowInfo", "void ShowInfo()"},
        {"RateInApp", "void RateInApp()"},
        {"SetNotify", "void SetNotify(string title, string content, int min)"},
        {"ShowAdsInterstitial", "void ShowAdsInterstitial()"},
        {"ShowAdsReward", "void ShowAdsReward()"},
        {"LoadScoreAtGameCenter", "void LoadScoreAtGameCenter()"},
        {"DoSomeThing", "void DoSomeThing()"},
        {"ExampleMethodA", "void ExampleMethodA(string para1, int para2, float para3, string para4)"},
        {"ExampleMethodB", "bool ExampleMethodB(string para1, int para2, float para3)"},
        {"ExampleMethodC", "bool ExampleMethodC(string para1, int para2, float para3)"},
        {"ExampleMethodD", "bool ExampleMethodD(string para1, float para3, int para2)"},
        {"ShowDailyReward", "void ShowDailyReward()"},
    };
    const std::vector<CheatMethod>& all = tool->GetMethods();
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, expected[i].first);
        EXPECT_EQ(SignatureLine(all[i]), expected[i].second);
        // Compares each command with the whole exclusion list. The size check after the loop shows
        // that the list was filled; with an empty one this loop would pass without testing
        // anything.
        for (const std::string& excluded : tool->excludeMethods)
            EXPECT_NE(all[i].name, excluded);
    }
    EXPECT_EQ(tool->excludeMethods.size(), 9u);
}

TEST_F(CheatToolTest, FiltersByNameIgnoringCaseAndSurroundingSpace) {
    const std::vector<std::string> fps = {"SettingFps", "ChangeFps30", "ChangeFps60", "ShowFpsDisplay",
                                          "HideFpsDisplay"};
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"fps", fps},
        {"  FpS ", fps},
        {"examplemethod", {"ExampleMethodA", "ExampleMethodB", "ExampleMethodC", "ExampleMethodD"}},
        {"nothing like it", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(tool->GetMethods(c.text)), c.expected) << c.text;
    // A search of spaces alone is trimmed to nothing and lists everything, while a text without a
    // match lists nothing. GetMethodInfo, in contrast, wants the exact name, so a difference in
    // case gives null.
    EXPECT_EQ(tool->GetMethods("   ").size(), tool->GetMethods().size());
    EXPECT_EQ(tool->GetMethodInfo("settingfps"), nullptr);
}

TEST_F(CheatToolTest, DefaultsOfTheDemonstrationCommands) {
    const CheatMethod* a = tool->GetMethodInfo("ExampleMethodA");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->parameters.size(), 4u);
    // No default at all: this optional is empty, so it is only tested and not dereferenced like
    // the ones below.
    EXPECT_FALSE(a->parameters[0].defaultValue);
    EXPECT_EQ(FormatCheatValue(*a->parameters[1].defaultValue), "123");
    EXPECT_EQ(FormatCheatValue(*a->parameters[2].defaultValue), "0.4");
    EXPECT_EQ(FormatCheatValue(*a->parameters[3].defaultValue), "abc");
    const CheatMethod* d = tool->GetMethodInfo("ExampleMethodD");
    ASSERT_NE(d, nullptr);
    // ExampleMethodD takes its float before its int, so index 2 is para2 here and not para3.
    EXPECT_EQ(FormatCheatValue(*d->parameters[2].defaultValue), "1");
}

TEST_F(CheatToolTest, CommandsAnswerAndLogAsListed) {
    struct Case {
        std::string name;
        std::vector<CheatValue> values;
        CheatValue answer;
        std::string logLine;
    };
    // Values stand in signature order. ExampleMethodD receives 0.25 before 1 but logs para2 first,
    // so swapping the two would show in its line. The empty para1 of ExampleMethodC leaves two
    // spaces after the name. An answer of {} is what a void command gives, as opposed to no result
    // at all.
    const std::vector<Case> cases = {
        {"ExampleMethodA",
         {std::string("x"), 123, 0.4f, std::string("abc")},
         {},
         "ExampleMethodA x + para2:  123 : 0.4 : abc"},
        {"ExampleMethodB", {std::string("b"), 7, 2.5f}, true, "ExampleMethodB b + para2:  7 : 2.5"},
        {"ExampleMethodC", {std::string(""), -1, -1.0f}, false, "ExampleMethodC  + para2:  -1 : -1"},
        {"ExampleMethodD", {std::string("d"), 0.25f, 1}, false, "ExampleMethodD d + para2:  1 : 0.25"},
        {"DoSomeThing", {}, {}, ""},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the counts below cover this one command.
        LogCapture log;
        std::optional<CheatValue> answer = run(c.name, c.values);
        // Has to stop the test on failure, because the next line reads the value out of the
        // optional.
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(*answer, c.answer) << c.name;
        if (!c.logLine.empty()) {
            EXPECT_EQ(log.count(tr::LogLevel::Info, c.logLine), 1) << c.name;
        }
        EXPECT_EQ(log.errors(), 0) << c.name;
    }
}

TEST_F(CheatToolTest, FrameRateCommandsSetAndReportTheEngine) {
    ASSERT_TRUE(run("SettingFps", {-1, 2}));
    EXPECT_EQ(world.engine->targetFrameRate(), -1);
    EXPECT_EQ(world.engine->vSyncCount(), 2);
    EXPECT_EQ(*run("ShowCurrentFrameRate"), CheatValue{std::string("vSyncCount = 2\ntargetFrameRate = -1")});
    // The step before left vSyncCount at 2, so this also proves that ChangeFps30 puts it back to 0
    // besides setting the rate.
    ASSERT_TRUE(run("ChangeFps30"));
    EXPECT_EQ(*run("ShowCurrentFrameRate"), CheatValue{std::string("vSyncCount = 0\ntargetFrameRate = 30")});
    ASSERT_TRUE(run("ChangeFps60"));
    EXPECT_EQ(world.engine->targetFrameRate(), 60);
    EXPECT_EQ(*run("ShowLanguageSystem"), CheatValue{std::string("English --- 60")});
}

TEST_F(CheatToolTest, AFailingCommandIsALoggedFailureOfThatRun) {
    // The shipped configuration has reminders on.
    ASSERT_NE(world.sdk().Noti(), nullptr);
    // With the reminder component present the command succeeds, and it also turns IsTest on.
    EXPECT_TRUE(run("SetNotify", {std::string("t"), std::string("c"), 1}));
    EXPECT_TRUE(world.sdk().Noti()->IsTest);

    world.configure(test::Config{});  // PushNoti off: no reminder component
    world.start();
    // Must be fetched again after the restart, because run() goes through this member.
    tool = SCheatTool::Instance();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(world.sdk().Noti(), nullptr);
    LogCapture log;
    EXPECT_FALSE(run("SetNotify", {std::string("t"), std::string("c"), 1}));
    EXPECT_EQ(log.errors("SetNotify failed"), 1);
    // Values of the wrong number or type run nothing.
    EXPECT_FALSE(run("SettingFps", {30}));
    EXPECT_FALSE(run("SettingFps", {std::string("30"), 0}));
    EXPECT_EQ(world.engine->targetFrameRate(), 60);
    // A failure belongs to its own run; the tool goes on taking commands.
    EXPECT_TRUE(run("DoSomeThing"));
}

TEST_F(CheatToolTest, PopupCommandsOpenTheFrameworkPopups) {
    ASSERT_TRUE(run("ShowMessage"));
    world.step();
    // Looked up after a frame has passed. activeInHierarchy also asks for active parents, so a
    // popup that is switched on below a hidden node would not pass.
    tr::GameObject* toast = world.node(SConstant::NAME_SDK_TOAST_MESSAGE);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->activeInHierarchy());
    ASSERT_TRUE(run("ShowDailyReward"));
    world.step();
    tr::GameObject* reward = world.node(SConstant::NAME_SDK_DAILY_REWARD);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->activeInHierarchy());
    ASSERT_TRUE(run("ShowInfo"));
    world.step();
    tr::GameObject* info = world.node(SConstant::NAME_SDK_INFO_POPUP);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->activeInHierarchy());
}

TEST_F(CheatToolTest, OverlaysWithoutTheirTemplatesStayAbsent) {
    // Replaced before the first Show command, while neither overlay exists. All four commands
    // still count as run, the two Hide commands included: without an overlay there is just nothing
    // to switch.
    tool->logConsoleTemplate = "Prefabs/NoSuchLogConsole";
    tool->fpsDisplayTemplate = "";
    for (const char* name : {"ShowDebugButton", "HideDebugButton", "ShowFpsDisplay", "HideFpsDisplay"})
        EXPECT_TRUE(run(name)) << name;
    EXPECT_FALSE(tool->BtnLogger);
    EXPECT_FALSE(tool->gFpsDisplay);
}

TEST_F(CheatToolTest, OverlaysShowTheLogAndTheFrameRate) {
    ASSERT_TRUE(run("ShowFpsDisplay"));
    ASSERT_TRUE(tool->gFpsDisplay);
    EXPECT_EQ(tool->gFpsDisplay->name(), SCheatTool::FPS_DISPLAY_NAME);
    // Gives the counter a second of frames to measure. The 16.7 ms is 1000 / 60, rounded to one
    // decimal.
    world.seconds(1);
    tr::Text* fps = tool->gFpsDisplay->find("Badge/Label")->getComponent<tr::Text>();
    EXPECT_EQ(fps->text(), "60 FPS  16.7 ms");
    ASSERT_TRUE(run("HideFpsDisplay"));
    // Hiding switches the object off but does not destroy it, so the pointer can still be used and
    // a later Show can switch the same overlay on, as the log console does below.
    EXPECT_FALSE(tool->gFpsDisplay->activeSelf());

    ASSERT_TRUE(run("ShowDebugButton"));
    ASSERT_TRUE(tool->BtnLogger);
    EXPECT_EQ(tool->BtnLogger->name(), SCheatTool::LOGGER_NAME);
    // Logged once the console exists, then given a frame to appear. The view puts "[W] " in front
    // of a warning.
    tr::Log::warning("a line for the console");
    world.step();
    tr::Text* lines = tool->BtnLogger->find("Panel/Lines")->getComponent<tr::Text>();
    EXPECT_NE(lines->text().find("[W] a line for the console"), std::string::npos);
    ASSERT_TRUE(run("HideDebugButton"));
    EXPECT_FALSE(tool->BtnLogger->activeSelf());
    ASSERT_TRUE(run("ShowDebugButton"));
    EXPECT_TRUE(tool->BtnLogger->activeSelf());
}

TEST_F(CheatToolTest, TheLogViewTakesOnlyTheTouchesOnItsPanel) {
    // The game's UI under it: a button over the whole screen, on a canvas below the console's.
    tr::GameObject& game = world.engine->scene().create("GameUi");
    game.addComponent<tr::CanvasScaler>();
    game.addComponent<tr::Canvas>();
    tr::GameObject& everywhere = world.engine->scene().create("Everywhere", &game);
    // Fills the whole screen, so a tap that the console does not take raises clicks wherever it
    // lands.
    everywhere.rect().stretchToParent();
    everywhere.addComponent<tr::Image>();
    int clicks = 0;
    everywhere.addComponent<tr::Button>().onClick().addListener([&] { ++clicks; });
    ASSERT_TRUE(run("ShowDebugButton"));
    // More lines than the panel shows at once, which the scrolling checks at the end of this test
    // need.
    for (int i = 0; i < 40; ++i)
        tr::Log::info("line " + std::to_string(i));
    world.step();
    tr::GameObject* panel = tool->BtnLogger->find("Panel");
    ASSERT_NE(panel, nullptr);
    tr::Vec2 screen = world.engine->screenSize();
    tr::Rect box = panel->rect().worldBounds();
    // worldBounds counts y upwards from the bottom of the screen, input points count it downwards
    // from the top. On a screen 1000 high, a box with y = 700 and h = 250 gives top = 50, bottom =
    // 300 and middle = 175.
    float top = screen.y - box.y - box.h, bottom = screen.y - box.y, middle = (top + bottom) / 2;
    ASSERT_LT(bottom, screen.y / 2) << "the panel keeps to the top of the screen";
    // Three probes lie just 4 pixels outside an edge, so a touch area slightly larger than the
    // panel would be noticed.
    const struct {
        const char* where;
        tr::Vec2 at;
        bool reachesGame;
    } cases[] = {
        {"on the panel", {box.x + box.w / 2, middle}, false},
        {"just below it", {box.x + box.w / 2, bottom + 4}, true},
        {"in the margin beside it", {box.x - 4, middle}, true},
        {"above it", {box.x + box.w / 2, top - 4}, true},
        {"at the screen's bottom", {screen.x / 2, screen.y - 10}, true},
    };
    for (const auto& c : cases) {
        // The counter runs on through all cases, so each tap is judged by the difference it makes.
        int before = clicks;
        world.tap(c.at);
        EXPECT_EQ(clicks - before, c.reachesGame ? 1 : 0) << c.where;
    }
    // Its own touches scroll back through the lines: a drag down, and the wheel.
    auto* view = panel->getComponent<tr::LogConsole>();
    tr::Input& input = world.ui->input();
    // The finger moves 140 pixels down, which pulls older lines into view. How many is left open,
    // so the check asks only for more than none, and the wheel checks then work relative to that
    // number.
    input.pointerDown(3, {box.x + box.w / 2, top + 20});
    world.step();
    input.pointerMove(3, {box.x + box.w / 2, top + 160});
    world.step();
    input.pointerUp(3);
    world.step();
    int back = view->scrollBack();
    EXPECT_GT(back, 0);
    // One wheel step of -1 goes three lines towards the newest, so the drag must have scrolled
    // back by at least three for this to come out exact.
    input.wheel({box.x + box.w / 2, middle}, {0, -1});
    world.step();
    EXPECT_EQ(view->scrollBack(), back - 3);
    input.wheel({box.x + box.w / 2, middle}, {0, 100});  // back to the oldest lines
    world.step();
    tr::Text* lines = panel->find("Lines")->getComponent<tr::Text>();
    EXPECT_EQ(lines->text().rfind("line 0\n", 0), 0u) << lines->text();
    EXPECT_EQ(lines->text().find("line 39"), std::string::npos);
    // Still the four taps of the table that reach the game: neither the drag nor the wheel got
    // through to its button.
    EXPECT_EQ(clicks, 4);
}

TEST(CheatTextTest, ReadsRowValuesAsTyped) {
    // The gaps tell a position from a value: option 1 must read as 5 and option 2 as 9, while
    // option 3 is one past the last member.
    static const CheatEnum gaps{"Gapped", {{"Low", 1}, {"Mid", 5}, {"High", 9}}};
    const CheatParameter i{"i", CheatType::Int}, f{"f", CheatType::Float}, s{"s", CheatType::String},
        b{"b", CheatType::Bool}, e{"e", CheatType::Enum, std::nullopt, &gaps};
    // Each case fills in all the inputs, though a parameter uses just the one for its type: the
    // text for numbers and strings, the toggle for bool, the option for an enumeration.
    struct Case {
        const CheatParameter* p;
        std::string text;
        bool toggle;
        int option;
        CheatValue value;
        bool valid;
    };
    // A number that cannot be read gives -1 with valid false, so the flag alone tells it from a
    // typed -1. An int refuses a fraction and 99999999999, which is above the 32-bit limit of
    // 2147483647; a float refuses a decimal comma and "nan". Spaces around numbers are dropped,
    // but those in a string belong to its value.
    const std::vector<Case> cases = {
        {&i, "12", false, 0, 12, true},
        {&i, "  -7 ", false, 0, -7, true},
        {&i, "", false, 0, -1, false},
        {&i, "1.5", false, 0, -1, false},
        {&i, "99999999999", false, 0, -1, false},
        {&f, "0.4", false, 0, 0.4f, true},
        {&f, " 3 ", false, 0, 3.0f, true},
        {&f, "1,5", false, 0, -1.0f, false},
        {&f, "", false, 0, -1.0f, false},
        {&f, "nan", false, 0, -1.0f, false},
        {&s, " a b ", false, 0, std::string(" a b "), true},
        {&b, "", true, 0, true, true},
        {&b, "", false, 0, false, true},
        {&e, "", false, 1, 5, true},
        {&e, "", false, 2, 9, true},
        {&e, "", false, 3, -1, false},
    };
    for (const Case& c : cases) {
        CheatReading r = ReadCheatValue(*c.p, c.text, c.toggle, c.option);
        EXPECT_EQ(r.value, c.value) << c.p->name << " '" << c.text << "'";
        EXPECT_EQ(r.valid, c.valid) << c.p->name << " '" << c.text << "'";
    }
}

// A locale that writes and reads "0,4".
struct CommaDecimal : std::numpunct<char> {
    // The only override; the other numpunct settings keep their defaults, so a difference in the
    // results comes from the decimal point alone.
    char do_decimal_point() const override { return ','; }
};

TEST(CheatTextTest, NumbersIgnoreTheMachineLocale) {
    // global() returns the locale that was in force, kept here for the restore. Streams created
    // from now on take the comma, which would show if the conversions went through one. The new
    // locale owns the facet and deletes it, so there is no delete here.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(ParseCheatFloat("0.4"), 0.4f);
    EXPECT_EQ(ParseCheatFloat("0,4"), std::nullopt);
    EXPECT_EQ(FormatCheatNumber(0.4f), "0.4");
    // Reached even if a check above fails, since EXPECT goes on. An ASSERT there would return
    // early and leave the comma in force for later tests in the same process.
    std::locale::global(before);
    // No trailing zeros and no surplus digits: 3.0f loses its point, and 0.1f comes out as "0.1"
    // although the stored float is slightly more than that.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.4f, "0.4"}, {3.0f, "3"}, {-1.0f, "-1"}, {1.25f, "1.25"}, {0.1f, "0.1"}, {-0.5f, "-0.5"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatCheatNumber(value), text);
}

}  // namespace
}  // namespace InHouseSDK
