#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/prefs/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Box {
    double x, y, w, h;
    bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

std::string at(double t, const std::string& command) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", t);
    return "at " + std::string(time) + " " + command + "\n";
}

// Ten rounds of a party of four on one screen, with the ads as shipped: a rate prompt after the
// first AGAIN, an interstitial on some results, a banner between rounds. Every finger lands where
// a party's would, double taps included, and each round's counts must be exactly the taps inside
// each zone while the clock ran.
class PartyProgram : public ::testing::TestWithParam<const char*> {
  protected:
    tr::TempDir dir{"tr-party"};

    int run(const fs::path& data, const std::string& text, const std::string& name) {
        fs::path file = dir / (name + ".txt");
        std::ofstream(file) << text;
        std::string command = std::string(TR_TAP_RACE_EXE) +
                              " --headless --seed 7 --clock 2026-12-20T18:00:00Z --size " + GetParam() +
                              " --data-dir " + data.string() + " --script " + file.string() + " > " +
                              (dir / (name + ".log")).string() + " 2>&1";
        return std::system(command.c_str());
    }
};

// Timings of a round as the game plays it, counted from the press of the setup popup's PLAY.
constexpr double kGo = 3.53;       // READY, 3-2-1, then the clock runs
constexpr double kTimeUp = 18.53;  // 15 seconds later
constexpr double kAgainShown = 21.43;
constexpr double kAdClosable = 2.0;  // the interstitial's Close appears after its countdown

TEST_P(PartyProgram, TenRoundsOfFourCountEveryTapInItsZoneAndClickNoAdOrStorePage) {
    fs::path data = dir / "data";
    ASSERT_EQ(run(data, "at 2.5 press ButtonPlay\nat 3 quit\n", "first"), 0) << "the tutorial start";

    // The zones of four players at this size, read on a copy so the real second start stays the second.
    fs::path probe = dir / "probe";
    fs::copy(data, probe, fs::copy_options::recursive);
    fs::path layout = dir / "layout.json";
    ASSERT_EQ(
        run(probe,
            "at 0.6 press TogglePlayers4\nat 0.8 press ToggleTime15\nat 1 press ButtonApply\nat 2 dump " +
                layout.string() + "\nat 2.1 quit\n",
            "probe"),
        0);
    std::map<std::string, Box> zones;
    int width = 0, height = 0;
    {
        json dump = readJson(layout);
        width = dump["screen"][0], height = dump["screen"][1];
        for (auto& node : dump["nodes"]) {
            std::string name = node["name"];
            if (node["visible"].get<bool>() && name.size() == 5 && name != "Zones" &&
                name.rfind("Zone", 0) == 0) {
                auto& r = node["rect"];
                zones[name.substr(4)] = {r[0], r[1], r[2], r[3]};
            }
        }
    }
    ASSERT_EQ(zones.size(), 4u);

    // Fingers at the middle, 3 px inside each corner and each edge, and on the bottom strip.
    std::vector<std::pair<int, int>> spots;
    for (auto& [name, b] : zones) {
        int left = int(b.x) + 3, right = int(b.x + b.w) - 4, top = int(b.y) + 3, bottom = int(b.y + b.h) - 4;
        int midX = int(b.x + b.w / 2), midY = int(b.y + b.h / 2);
        for (auto spot : {std::pair{midX, midY},
                          {left, top},
                          {right, top},
                          {left, bottom},
                          {right, bottom},
                          {midX, top},
                          {midX, bottom},
                          {left, midY},
                          {right, midY}})
            spots.push_back(spot);
    }
    for (int x : {5, width / 3, 2 * width / 3, width - 6})
        spots.push_back({x, height - 8});

    const std::vector<bool> interstitial = {false, false, true, false, true, false, true, false, false, true};
    std::string text = at(0.6, "press TogglePlayers4") + at(0.8, "press ToggleTime15");
    std::vector<std::map<std::string, int>> expected;
    double play = 1.0;
    size_t spot = 0;
    for (int round = 0; round < 10; ++round) {
        // A press at the moment the setup popup opens does nothing; the one after it starts the round.
        text += at(play, "press ButtonApply");
        std::map<std::string, int> counts;
        for (double t = play + 0.1; t < play + kTimeUp + 1.0; t += 0.1) {
            if (std::abs(t - play - kGo) < 0.1 || std::abs(t - play - kTimeUp) < 0.1) continue;
            for (int finger = 0; finger < 2; ++finger) {
                auto [x, y] = spots[spot++ % spots.size()];
                text += at(t, "tap " + std::to_string(x) + " " + std::to_string(y));
                if (t > play + kGo && t < play + kTimeUp)
                    for (auto& [name, b] : zones)
                        if (b.holds(x, y)) ++counts[name];
            }
        }
        expected.push_back(counts);
        double shown = play + kAgainShown;
        // Fingers still racing as the results' buttons appear.
        text += at(shown + 0.02, "press ButtonAgain") + at(shown + 0.05, "press ButtonAgain");
        double again = shown + 0.6;
        if (interstitial[round]) {
            double closable = shown + kAdClosable + 0.05;
            text += at(closable, "press ButtonClose");
            // The second tap of a double tap on Close lands on MORE under the ad.
            text += at(closable + 0.05, "press ButtonMore");
            again = closable + 0.6;
        }
        text += at(again - 0.1, "dump " + (dir / ("results" + std::to_string(round) + ".json")).string());
        text += at(again, "press ButtonAgain");
        play = again + 0.8;
        if (round == 0) {
            // The rate prompt opens under the finger that pressed AGAIN.
            text += at(again + 0.05, "press ButtonYes") + at(again + 0.1, "press ButtonYes");
            text += at(again + 1.25, "press ButtonNo");
            play = again + 1.9;
        }
    }
    fs::path last = dir / "last.json";
    text += at(play, "dump " + last.string()) + at(play + 0.1, "quit");
    ASSERT_EQ(run(data, text, "party"), 0) << std::ifstream(dir / "party.log").rdbuf();

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        json dump = readJson(dir / ("results" + std::to_string(round) + ".json"));
        ASSERT_FALSE(dump.is_discarded());
        std::map<std::string, std::map<std::string, std::string>> rows;
        for (auto& node : dump["nodes"]) {
            std::string path = node["path"];
            if (node["visible"].get<bool>() && path.find("/Rows/Row") != std::string::npos &&
                node.contains("text"))
                rows[path.substr(0, path.rfind('/'))][node["name"]] = node["text"];
        }
        std::map<std::string, int> shown;
        for (auto& [row, cells] : rows)
            if (cells.count("Name") && cells.count("Score")) shown[cells["Name"]] = std::stoi(cells["Score"]);
        EXPECT_EQ(shown, expected[round]);
    }
    bool setupShown = false;
    json end = readJson(last);
    for (auto& node : end["nodes"])
        if (node["name"] == "ButtonApply" && node["visible"].get<bool>()) setupShown = true;
    EXPECT_TRUE(setupShown) << "after ten rounds the party is back at the setup popup";
    EXPECT_FALSE(fs::exists(data / "opened-urls.txt")) << std::ifstream(data / "opened-urls.txt").rdbuf();
    std::ifstream events(data / "analytics/events.jsonl");
    std::string line;
    while (std::getline(events, line))
        EXPECT_EQ(line.find("rate_yes"), std::string::npos) << line;
    EXPECT_EQ(tr::openSqlitePrefs(data)->getInt("PLAY_PREF_RATE_APP"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartyProgram, ::testing::Values("540x960", "1080x2400", "1280x720"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
