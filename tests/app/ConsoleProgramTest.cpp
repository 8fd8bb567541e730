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

    // Each data folder is a phone of its own: its first start shows the tutorial, the next ones the
    // setup popup.
    int run(const std::string& name, const std::string& script, const std::string& size = "540x960",
            const std::string& data = "data") {
        fs::path file = dir / (name + ".txt");
        std::ofstream(file) << script;
        std::string command = std::string(TR_TAP_RACE_EXE) + " --headless --size " + size + " --data-dir " +
                              (dir / data).string() + " --script " + file.string() + " > " +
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
    // A node's rectangle in the dump: x, y of its top left corner, width, height (pixels, y down).
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool overlaps(const Box& o) const {
            return x < o.x + o.w - 0.5f && o.x < x + w - 0.5f && y < o.y + o.h - 0.5f && o.y < y + h - 0.5f;
        }
    };
    static Box box(const json& d, const std::string& name) {
        for (const json& n : d["nodes"])
            if (n["name"] == name) return {n["rect"][0], n["rect"][1], n["rect"][2], n["rect"][3]};
        ADD_FAILURE() << name << " is not in the dump";
        return {};
    }
    // Holds the setup popup's title on a screen of that size until the floating button shows, and
    // opens the console.
    static std::string openConsole(int width, int height) {
        return "at 3 down 1 " + std::to_string(width / 2) + " " + std::to_string(height * 150 / 960) +
               "\nat 8.2 up 1\nat 9 press CheatButton\n";
    }
    std::string dumpAt(double seconds, const std::string& name) {
        return "at " + std::to_string(seconds) + " dump " + (dir / name).string() + "\n";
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

TEST_F(ConsoleProgram, AFlungListGlidesOnWithinItsEndsAndATapStopsItPickingNothing) {
    if (!TR_CHEAT_CONSOLE) GTEST_SKIP() << "the console is built off";
    ASSERT_EQ(run("first", "at 2.5 press ButtonPlay\nat 3 quit\n"), 0);
    // With a command open the list is short and has far to go. 40 pixels up it in a twentieth of a
    // second, lifted in motion.
    std::string script = openConsole(540, 960) + "at 9.5 press SettingFps\n" + dumpAt(9.8, "open.json") +
                         "at 10 down 2 270 520\nat 10.02 move 2 270 507\nat 10.04 move 2 270 494\n"
                         "at 10.06 move 2 270 480\nat 10.07 up 2\n" +
                         dumpAt(10.2, "flung.json") + "at 10.25 tap 140 300\n" + dumpAt(10.3, "caught.json") +
                         dumpAt(11.5, "later.json") + "at 11.6 quit\n";
    ASSERT_EQ(run("fling", script), 0) << std::ifstream(dir / "fling.out").rdbuf();
    json open = dump("open.json"), flung = dump("flung.json"), caught = dump("caught.json"),
         later = dump("later.json");
    float top = box(open, "HideCheatButton").y;
    EXPECT_GT(top - box(flung, "HideCheatButton").y, 40 + 20) << "the list went on past the finger's lift";
    float stopped = box(caught, "HideCheatButton").y;
    EXPECT_EQ(box(later, "HideCheatButton").y, stopped) << "the tap stopped it";
    Box view = box(later, "pMethodScroll"), last = box(later, "ShowDailyReward");
    EXPECT_GT(last.y + last.h, view.y + view.h) << "short of the list's end";
    for (const json& n : later["nodes"])
        if (n["name"] == "lblName") {
            EXPECT_EQ(n["text"], "SettingFps") << "the tap picked no other command";
        }
}

TEST_F(ConsoleProgram, TheWindowKeepsClearOfTheBannerUprightAndWide) {
    if (!TR_CHEAT_CONSOLE) GTEST_SKIP() << "the console is built off";
    const struct { int width, height; } screens[] = {{540, 960}, {1280, 720}};
    for (const auto& c : screens) {
        std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        ASSERT_EQ(run("first-" + size, "at 2.5 press ButtonPlay\nat 3 quit\n", size, size), 0);
        std::string script = openConsole(c.width, c.height) +
                             "at 9.5 press ChangeFps60\nat 9.8 press buttonRun\n"
                             "at 10.2 press CheatButton\nat 10.6 press SettingFps\n" +
                             dumpAt(11, size + ".json") + "at 11.1 quit\n";
        ASSERT_EQ(run(size, script, size, size), 0) << std::ifstream(dir / (size + ".out")).rdbuf();
        json d = dump(size + ".json");
        ASSERT_TRUE(shown(d, "Strip")) << "the shipped configuration shows a banner";
        Box strip = box(d, "Strip");
        for (const char* panel : {"TopBar", "pInputMethod", "pDetail", "pRecent"}) {
            EXPECT_TRUE(shown(d, panel)) << panel;
            EXPECT_FALSE(box(d, panel).overlaps(strip)) << panel;
        }
        Box list = box(d, "pInputMethod"), detail = box(d, "pDetail");
        if (c.width > c.height) {
            EXPECT_GE(detail.x, list.x + list.w) << "side by side";
        } else {
            EXPECT_GE(detail.y, list.y + list.h) << "the command under the list";
        }
    }
}

}  // namespace
