#include <gtest/gtest.h>

#include "app/Flags.h"
#include "app/Script.h"

namespace tr {
namespace {

using K = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandInFileOrder) {
    auto parse = parseScript(
        "# a demo\n"
        "at 0.5 tap 270 480   # two fingers\n"
        "at 0.5 tap 10 20\n"
        "\n"
        "at 1 down 3 100 200\n"
        "at 1.2 move 3 110 210\n"
        "at 1.4 up 3\n"
        "at 2 press ButtonPlay\n"
        "at 2 key escape\n"
        "at 3 screenshot out/a.png\n"
        "at 3 dump out/a.json\n"
        "at 4 quit\n");
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    ASSERT_EQ(parse.commands.size(), 10u);
    EXPECT_EQ(parse.commands[0].kind, K::Tap);
    EXPECT_EQ(parse.commands[0].x, 270);
    EXPECT_EQ(parse.commands[0].line, 2);
    EXPECT_EQ(parse.commands[2].finger, 3);
    EXPECT_EQ(parse.commands[5].text, "ButtonPlay");
    EXPECT_EQ(parse.commands[6].text, "escape");
    EXPECT_EQ(parse.commands[8].kind, K::Dump);
    EXPECT_EQ(parse.commands[9].kind, K::Quit);
    EXPECT_DOUBLE_EQ(parse.commands[9].time, 4);
}

struct BadLine {
    const char* script;
    const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLine) {
    auto parse = parseScript(GetParam().script);
    EXPECT_TRUE(parse.commands.empty());
    EXPECT_EQ(parse.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrors,
                         ::testing::Values(BadLine{"tap 1 2", "line 1: expected 'at T command'"},
                                           BadLine{"at 1 quit\nat x tap 1 2", "line 2: expected a time in seconds after 'at'"},
                                           BadLine{"at -1 quit", "line 1: expected a time in seconds after 'at'"},
                                           BadLine{"at 1 tap 5", "line 1: tap needs X Y"},
                                           BadLine{"at 1 down 1.5 2 3", "line 1: down needs ID X Y"},
                                           BadLine{"at 1 jump", "line 1: unknown command 'jump'"},
                                           BadLine{"at 1 quit now", "line 1: unexpected 'now' at the end"},
                                           BadLine{"at 1 press", "line 1: press needs a node name"},
                                           BadLine{"at 1 await", "line 1: await needs a file"},
                                           BadLine{"at 1 tap nan 3", "line 1: tap needs X Y"}));

TEST(Flags, ReadsEveryFlag) {
    auto r = parseFlags({"--headless", "--size", "720x1280", "--data-dir", "/tmp/d", "--seed", "42", "--script",
                         "s.txt", "--scene", "Scenes/Sandbox", "--verbose"});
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

TEST(Flags, BadFlagsNameTheFlag) {
    for (auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--size", "big"}, "--size"},
             {{"--size", "10x10"}, "--size"},
             {{"--seed", "-3"}, "--seed"},
             {{"--seed"}, "--seed"},
             {{"--script"}, "--script"},
             {{"--fast"}, "unknown flag --fast"}}) {
        auto r = parseFlags(args);
        EXPECT_FALSE(r.flags);
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace tr
