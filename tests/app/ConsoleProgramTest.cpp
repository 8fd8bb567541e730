// The developer console reached as a tester would: hold the setup popup's title, tap the floating
// button, search, scroll the list to its end, and run a command that opens the daily reward popup.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ConsoleProgram : public ::testing::Test {
  protected:
    tr::TempDir dir{"tr-console-program"};

    int run(const std::string& name, const std::string& script) {
        fs::path file = dir / (name + ".txt");
        std::ofstream(file) << script;
        std::string command = std::string(TR_TAP_RACE_EXE) + " --headless --size 540x960 --data-dir " +
                              (dir / "data").string() + " --script " + file.string() + " > " +
                              (dir / (name + ".out")).string() + " 2>&1";
        return std::system(command.c_str());
    }
    json dump(const std::string& name) {
        std::ifstream in(dir / name);
        return json::parse(in, nullptr, false);
    }
    static std::vector<std::string> visible(const json& d, const std::string& under) {
        std::vector<std::string> out;
        for (const json& n : d["nodes"])
            if (n["visible"] == true &&
                n["path"].get<std::string>().ends_with(under + n["name"].get<std::string>()))
                out.push_back(n["name"]);
        return out;
    }
    static bool shown(const json& d, const std::string& name) {
        for (const json& n : d["nodes"])
            if (n["name"] == name && n["visible"] == true) return true;
        return false;
    }
};

TEST_F(ConsoleProgram, HoldTapSearchAndOpenTheDailyReward) {
    if (!TR_CHEAT_CONSOLE) GTEST_SKIP() << "the console is built off";
    // The first start shows the tutorial; the setup popup comes at the next one.
    ASSERT_EQ(run("first", "at 2.5 press ButtonPlay\nat 3 quit\n"), 0);
    std::string script =
        "at 3 down 1 270 150\n"
        "at 7.9 dump " +
        (dir / "early.json").string() +
        "\n"
        "at 8.2 up 1\n"
        "at 8.5 dump " +
        (dir / "held.json").string() +
        "\n"
        "at 9 press CheatButton\n"
        "at 9.5 press ifMethod\n"
        "at 10 type fps\n"
        "at 10.5 dump " +
        (dir / "fps.json").string() +
        "\n"
        "at 11 press buttonClear\n";
    // Six drags up the list, each beginning and ending on an entry, bring its end into view.
    auto at = [](double seconds) { return "at " + std::to_string(seconds); };
    for (int i = 0; i < 6; ++i) {
        double t = 11.1 + 0.18 * i;
        script += at(t) + " down 2 140 370\n" + at(t + 0.05) + " move 2 140 280\n" + at(t + 0.06) +
                  " move 2 140 150\n" + at(t + 0.1) + " up 2\n";
    }
    script += "at 12.3 dump " + (dir / "end.json").string() +
              "\n"
              "at 12.4 press ShowDailyReward\n"
              "at 12.6 press buttonRun\n"
              "at 13 dump " +
              (dir / "reward.json").string() +
              "\n"
              "at 13.1 quit\n";
    ASSERT_EQ(run("console", script), 0) << std::ifstream(dir / "console.out").rdbuf();
    EXPECT_FALSE(shown(dump("early.json"), "CHEAT_BUTTON"));
    EXPECT_TRUE(shown(dump("held.json"), "CHEAT_BUTTON"));
    EXPECT_EQ(visible(dump("fps.json"), "pMethodContain/"),
              (std::vector<std::string>{"SettingFps", "ChangeFps30", "ChangeFps60", "ShowFpsDisplay",
                                        "HideFpsDisplay"}));
    json end = dump("end.json");
    EXPECT_TRUE(shown(end, "ShowDailyReward"));
    EXPECT_FALSE(shown(end, "HideCheatButton")) << "scrolled out of the list's view";
    EXPECT_FALSE(shown(end, "pDetail")) << "the drags picked no command";
    json reward = dump("reward.json");
    EXPECT_TRUE(shown(reward, "SDK_DAILY_REWARD"));
    EXPECT_FALSE(shown(reward, "PopupCheatTool"));
}

}  // namespace
