/*
 * Checks the two inputs that steer a run, the script text and the command line, without starting
 * the program. parseScript gives either commands sorted by time or an error that names the line,
 * and its commands then feed checkScriptOnScreen, which follows the screen size through the
 * resizes, and scriptEnd, which tells how long to run. parseFlags likewise gives either flags or
 * an error. Most tests are tables of inputs with the expected result, so a new rule usually needs
 * just a new row.
 */
#include <gtest/gtest.h>

#include "app/Flags.h"
#include "app/Script.h"

namespace tr {
namespace {

using K = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandAndPutsThemInTimeOrder) {
    auto parse = parseScript(
        "# a demo\n"
        "at 0.5 tap 270 480   # two fingers\n"
        "at 0.5 tap 10 20\n"
        "\n"
        "at 1 down 3 100 200\n"
        "at 1.2 move 3 110 210\n"
        "at 1.4 up 3\n"
        "at 2 press ButtonPlay\n"
        "at 2 key Escape\n"
        "at 3 screenshot out/a#1.png\n"
        "at 3 dump out/a.json\n"
        "at 4 quit\n"
        "at 2.5 type  Việt Nam#2 # the comment goes\n"
        "at 2.6 pause\n"
        "at 2.7 resume\n"
        "at 0.25 key 7\n"
        "at 2.8 resize 960 540\n");
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    // Kind and line together show how ties are kept: the two taps at 0.5 s stay in file order, 2
    // before 3, and so do the press and the key at 2 s.
    std::vector<std::pair<K, int>> order;
    for (auto& c : parse.commands)
        order.push_back({c.kind, c.line});
    EXPECT_EQ(order, (std::vector<std::pair<K, int>>{{K::Key, 16},
                                                     {K::Tap, 2},
                                                     {K::Tap, 3},
                                                     {K::Down, 5},
                                                     {K::Move, 6},
                                                     {K::Up, 7},
                                                     {K::Press, 8},
                                                     {K::Key, 9},
                                                     {K::Type, 13},
                                                     {K::Pause, 14},
                                                     {K::Resume, 15},
                                                     {K::Resize, 17},
                                                     {K::Screenshot, 10},
                                                     {K::Dump, 11},
                                                     {K::Quit, 12}}));
    EXPECT_EQ(parse.commands[1].x, 270);
    EXPECT_EQ(parse.commands[3].finger, 3);
    EXPECT_EQ(parse.commands[6].text, "ButtonPlay");
    // Key names are stored in lower case, however the script writes them.
    EXPECT_EQ(parse.commands[7].text, "escape");
    // A # opens a comment only after a blank. The one inside "Nam#2" stays, " # the comment goes"
    // is cut, and the blanks around the text go with it.
    EXPECT_EQ(parse.commands[8].text, "Việt Nam#2");
    EXPECT_EQ(parse.commands[11].width, 960);
    EXPECT_EQ(parse.commands[11].height, 540);
    EXPECT_EQ(parse.commands[12].text, "out/a#1.png");
    EXPECT_DOUBLE_EQ(parse.commands[14].time, 4);
}

TEST(Script, EndsOneSecondAfterTheLatestCommandWhateverTheFileOrder) {
    // The latest time is 5, though the last line says 1, so the end is 5 + 1 = 6. A script without
    // commands counts from 0 and ends at 1.
    EXPECT_DOUBLE_EQ(scriptEnd(parseScript("at 5 dump a.json\nat 1 tap 1 1\n").commands), 6);
    EXPECT_DOUBLE_EQ(scriptEnd(parseScript("# nothing\n").commands), 1);
}

// The lower edges belong to the screen and the upper ones do not: 0 0 and 539.5 959.9 pass on
// 540x960, while x = 540 or y = 960 is off it. A move is checked like a tap, even with no finger
// down.
TEST(Script, PositionsMustLieOnTheScreen) {
    struct Case {
        const char* script;
        std::string error;
    } cases[] = {
        {"at 1 tap 0 0\nat 1 tap 539.5 959.9\nat 2 move 2 10 10\n", ""},
        {"at 1 tap 540 10\n", "line 1: 540 10 lies off the 540x960 screen"},
        {"at 1 tap 1 1\nat 1 down 4 10 960\n", "line 2: 10 960 lies off the 540x960 screen"},
        {"at 1 move 4 1e6 1\n", "line 1: move needs ID X Y"},
        // The screen is as the resizes before a position left it.
        {"at 1 resize 960 540\nat 2 tap 900 500\n", ""},
        {"at 1 tap 900 10\nat 2 resize 960 540\n", "line 1: 900 10 lies off the 540x960 screen"},
        {"at 2 resize 960 540\nat 1 tap 900 10\n", "line 2: 900 10 lies off the 540x960 screen"},
        {"at 1 resize 960 540\nat 2 tap 10 600\n", "line 2: 10 600 lies off the 960x540 screen"},
        {"at 1 resize 960 540\nat 2 resize 540 960\nat 3 down 1 10 600\n", ""},
    };
    for (auto& c : cases) {
        auto parse = parseScript(c.script);
        // The screen check runs only on a script that parsed, so a row expects whichever error
        // comes first. 1e6 fails in the parser and never reaches the check.
        std::string error = parse.error.empty() ? checkScriptOnScreen(parse.commands, 540, 960) : parse.error;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// The literals are split after the mark because a hex escape takes in every hex digit that
// follows, and the a of "at" is one. A line holding just a carriage return counts as blank, not as
// an error.
TEST(Script, ReadsFilesSavedWithAByteOrderMarkOrWindowsLineEnds) {
    struct Case {
        const char* script;
        size_t commands;
        std::string error;
    } cases[] = {
        {"\xEF\xBB\xBF" "at 1 tap 2 3\nat 2 quit\n", 2, ""},
        {"at 1 tap 2 3\r\nat 1.5 type hi there\r\n\r\nat 2 quit\r\n", 3, ""},
        {"\xEF\xBB\xBF" "at 1 tap 2 3\r\n# note\r\nat 2 quit", 2, ""},
        {"\xEF\xBB\xBF" "# only a comment\r\n", 0, ""},
        // Only the file's very start may carry the mark.
        {"at 1 tap 2 3\n\xEF\xBB\xBF" "at 2 quit\n", 0, "line 2: expected 'at T command'"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "at 2 quit\n", 0, "line 1: expected 'at T command'"},
    };
    for (auto& c : cases) {
        auto parse = parseScript(c.script);
        EXPECT_EQ(parse.error, c.error) << c.script;
        EXPECT_EQ(parse.commands.size(), c.commands) << c.script;
    }
    // The text of type runs to the end of its line, so a carriage return left there would become
    // part of what is typed.
    auto typed = parseScript("at 1 type hi there\r\n");
    ASSERT_EQ(typed.commands.size(), 1u);
    EXPECT_EQ(typed.commands[0].text, "hi there");
}

struct BadLine {
    const char* script;
    const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

// One bad line empties the whole result: in "at 1 quit" followed by "at x tap 1 2", the valid
// first command is dropped too.
TEST_P(ScriptErrors, NameTheLine) {
    auto parse = parseScript(GetParam().script);
    EXPECT_TRUE(parse.commands.empty());
    EXPECT_EQ(parse.error, GetParam().error);
}

// Shared by the rows with a missing, joined, fractional, too small or too large size. A valid size
// followed by a third number gets the "unexpected" error instead.
constexpr const char* kResizeNeeds = "line 1: resize needs W H in whole pixels, each from 16 to 8192";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadLine{"tap 1 2", "line 1: expected 'at T command'"},
                      BadLine{"at 1 quit\nat x tap 1 2", "line 2: expected a time in seconds after 'at'"},
                      BadLine{"at -1 quit", "line 1: expected a time in seconds after 'at'"},
                      BadLine{"at 1 tap 5", "line 1: tap needs X Y"},
                      BadLine{"at 1 down 1.5 2 3", "line 1: down needs ID X Y"},
                      BadLine{"at 1 down 200000000000000000000000 2 3", "line 1: down needs ID X Y"},
                      BadLine{"at 1 up -1e30", "line 1: up needs ID"},
                      BadLine{"at 1 jump", "line 1: unknown command 'jump'"},
                      BadLine{"at 1 quit now", "line 1: unexpected 'now' at the end"},
                      BadLine{"at 1 press", "line 1: press needs a node name"},
                      BadLine{"at 1 await", "line 1: await needs a file"},
                      BadLine{"at 1 tap nan 3", "line 1: tap needs X Y"},
                      BadLine{"at 0x10 quit", "line 1: expected a time in seconds after 'at'"},
                      BadLine{"at 1e2 quit", "line 1: expected a time in seconds after 'at'"},
                      BadLine{"at .5 quit", "line 1: expected a time in seconds after 'at'"},
                      BadLine{"at inf quit", "line 1: expected a time in seconds after 'at'"},
                      BadLine{"at 1 tap 10 -2", "line 1: tap needs X Y"},
                      BadLine{"at 1 tap 0x1 2", "line 1: tap needs X Y"},
                      BadLine{"at 1 tap 1 inf", "line 1: tap needs X Y"},
                      BadLine{"at 1 key F13", "line 1: unknown key 'F13'"},
                      BadLine{"at 1 key anything", "line 1: unknown key 'anything'"},
                      BadLine{"at 1 key", "line 1: key needs a key"},
                      BadLine{"at 1 type", "line 1: type needs a text"},
                      BadLine{"at 1 type \xff\xfe", "line 1: type: the text is not valid UTF-8"},
                      BadLine{"at 1 pause now", "line 1: unexpected 'now' at the end"},
                      BadLine{"at 1 resize 960", kResizeNeeds}, BadLine{"at 1 resize 960x540", kResizeNeeds},
                      BadLine{"at 1 resize 960 540.5", kResizeNeeds},
                      BadLine{"at 1 resize 0 540", kResizeNeeds},
                      BadLine{"at 1 resize 960 8193", kResizeNeeds},
                      BadLine{"at 1 resize 960 540 90", "line 1: unexpected '90' at the end"},
                      BadLine{"at 1 down 6 10 10\nat 2 down 6 20 20\nat 3 up 6",
                              "line 2: finger 6 is already down (since line 1); lift it with 'up 6' first"},
                      // In time order, not file order.
                      BadLine{"at 3 down 2 5 5\nat 1 down 2 10 10\nat 4 up 2",
                              "line 1: finger 2 is already down (since line 2); lift it with 'up 2' first"},
                      BadLine{"at 1 down 1 5 5\nat 1 down 2 5 5\nat 2 up 1\nat 2 down 2 6 6",
                              "line 4: finger 2 is already down (since line 2); lift it with 'up 2' first"}));

// The up at 1.5 s frees finger 6 before it goes down again at 2 s. Finger 7 is tracked apart from
// it, and leaving it down at the end is no error.
TEST(Script, AFingerMayGoDownAgainOnceLifted) {
    auto parse = parseScript("at 1 down 6 10 10\nat 1.5 up 6\nat 2 down 6 20 20\nat 2 down 7 5 5\nat 3 up 6\n");
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.commands.size(), 5u);
}

TEST(Flags, ReadsEveryFlag) {
    auto r = parseFlags({"--headless", "--size", "720x1280", "--data-dir", "/tmp/d", "--seed", "42",
                         "--script", "s.txt", "--scene", "Scenes/Sandbox", "--verbose"});
    // flags is empty when parsing fails, so this has to stop the test before the fields are read.
    ASSERT_TRUE(r.flags) << r.error;
    EXPECT_TRUE(r.flags->headless);
    EXPECT_EQ(r.flags->width, 720);
    EXPECT_EQ(r.flags->height, 1280);
    EXPECT_EQ(r.flags->dataDir, "/tmp/d");
    EXPECT_EQ(r.flags->seed, 42u);
    EXPECT_EQ(r.flags->script, "s.txt");
    EXPECT_EQ(r.flags->scene, "Scenes/Sandbox");
    EXPECT_TRUE(r.flags->verbose);
}

// The result is in milliseconds since the epoch, and the rows cross leap days. The last one falls
// 11017 days after the epoch: 11017 * 86400 + 1 = 951868801 seconds.
TEST(Flags, AClockMomentIsReadAsUtc) {
    const std::pair<const char*, int64_t> cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-01-01T10:00:00Z", 1767261600000},
        {"2024-02-29T23:59:59Z", 1709251199000},
        {"2000-03-01T00:00:01Z", 951868801000},
    };
    for (auto& [text, millis] : cases) {
        auto r = parseFlags({"--clock", text});
        ASSERT_TRUE(r.flags) << text << ": " << r.error;
        EXPECT_EQ(r.flags->clockMillis, millis) << text;
    }
    // A missing flag leaves the clock empty and not 0, because 0 is itself a valid moment, as the
    // first row shows.
    EXPECT_FALSE(parseFlags({}).flags->clockMillis);
}

// A flag that needs a value does not take the next flag for it: "--data-dir --script" reports a
// missing folder. Impossible dates and hours are refused and not rolled over into the next month
// or day, and a clock with an offset in place of the Z is refused too.
TEST(Flags, BadFlagsNameTheFlag) {
    for (auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--size", "big"}, "--size"},
             {{"--size", "10x10"}, "--size"},
             {{"--seed", "-3"}, "--seed"},
             {{"--seed"}, "--seed"},
             {{"--script"}, "--script"},
             {{"--script", "s.txt"}, "--script needs --headless"},
             {{"--data-dir", "--script", "s.txt"}, "--data-dir needs a folder"},
             {{"--headless", "--script", "--verbose"}, "--script needs a file"},
             {{"--scene", "--headless"}, "--scene needs a template path"},
             {{"--clock"}, "--clock"},
             {{"--clock", "2026-01-01 10:00:00"}, "--clock needs a UTC moment"},
             {{"--clock", "2026-02-29T10:00:00Z"}, "--clock"},
             {{"--clock", "2026-13-01T10:00:00Z"}, "--clock"},
             {{"--clock", "2026-01-01T24:00:00Z"}, "--clock"},
             {{"--clock", "2026-01-01T10:00:00+07:00"}, "--clock"},
             {{"--clock", "yesterday"}, "--clock"},
             {{"--fast"}, "unknown flag --fast"}}) {
        auto r = parseFlags(args);
        EXPECT_FALSE(r.flags);
        // Only a part of the message is compared, so a row may give just the flag's name where the
        // rest of the wording does not matter.
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace tr
