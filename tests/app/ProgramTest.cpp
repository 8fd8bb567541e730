/*
 * Runs the built game headless through the shell, drives it with timed script files, and checks
 * what it leaves behind: exit code, output, scene dumps, screenshots, stored preferences,
 * analytics events and logs. The Program fixture gives each test a temporary folder, and runs made
 * through run() share one data folder in it, so an earlier run counts as an earlier start of the
 * app. ProgramWithAds first writes a changed configuration into that folder. Results are read
 * after the program has ended, and most tests look nodes up by name or path in a parsed dump.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>

#include "TempDir.h"
#include "platform/prefs/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

// What one run left: the code is -1 when the pipe could not be opened or the shell did not exit
// normally, so it never passes for the program's own 0 or 2.
struct Outcome {
    int code;
    std::string output;  // stdout and stderr together
};

// Runs the real program, as a player or a test script would.
class Program : public ::testing::Test {
  protected:
    // The test framework builds a new fixture for each test, so no data folder passes from one
    // test to the next.
    tr::TempDir dir{"tr-program"};
    // Numbers the script files, so a test can write several, even for one table of cases, without
    // one overwriting another.
    int scripts = 0;

    // PREFIX runs in the shell first (limits for the program).
    Outcome run(const std::string& args, const std::string& prefix = "") {
        // The data folder stays the same from call to call: a second run in a test is the app's
        // second start, with the tutorial already seen. The arguments go to the shell unquoted,
        // which splits them at spaces.
        std::string command = prefix + std::string(TR_TAP_RACE_EXE) + " --headless --data-dir " +
                              (dir / "data").string() + " " + args + " 2>&1";
        Outcome r{-1, {}};
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buf[4096];
        // Reads until the program closes its end. Draining the pipe before pclose matters, since a
        // program with much to say would otherwise block on a full pipe while the test waits for
        // it.
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
            r.output.append(buf, n);
        // pclose waits for the end of the run, so the files it wrote are complete once run()
        // returns.
        int status = ::pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    fs::path script(const std::string& text) {
        fs::path p = dir / ("script" + std::to_string(scripts++) + ".txt");
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is handed to the program.
        std::ofstream(p) << text;
        return p;
    }
};

// A mistake in a flag or a script ends the run with code 2 and a message that names the flag or
// the script line. The reported number is the line's place in the file even when its time is
// earlier than that of the line before it.
TEST_F(Program, BadFlagsAndScriptLinesStopWithExitCodeTwo) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--size huge", "--size"},
        {"--bogus", "unknown flag --bogus"},
        {"--script " + (dir / "missing.txt").string(), "cannot read script"},
        {"--script " + script("at 0 quit\nat 1 jump\n").string(), "line 2: unknown command 'jump'"},
        {"--scene Scenes/Sandbox --script " + script("at 0.1 press NoSuchButton\n").string(),
         "line 1: press NoSuchButton"},
        {"--scene Scenes/Nowhere", "--scene Scenes/Nowhere: no such template"},
        {"--clock 2026-01-01T10:00", "--clock needs a UTC moment"},
        {"--script " + script("at 1 quit\nat 2 key F13\n").string(), "line 2: unknown key 'F13'"},
        {"--script " + script("at 1 key word\n").string(), "line 1: unknown key 'word'"},
        {"--script " + script("at 0x10 quit\n").string(), "line 1: expected a time"},
        {"--script " + script("at 1 tap 1e2 5\n").string(), "line 1: tap needs X Y"},
        {"--size 300x400 --script " + script("at 1 tap 10 10\nat 2 tap 300 10\n").string(),
         "line 2: 300 10 lies off the 300x400 screen"},
        {"--script " + script("at 1 down 1 10 960\n").string(), "line 1: 10 960 lies off the 540x960 screen"},
        {"--script " + script("at 1 quit\nat 0.5 resize 960\n").string(), "line 2: resize needs W H"},
        {"--script " + script("at 1 resize 960 540\nat 2 tap 10 600\n").string(),
         "line 2: 10 600 lies off the 960x540 screen"},
    };
    // The scripts were written while the table was built, so each case here only starts the
    // program once with its own arguments.
    for (auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// One press on the sandbox button must show in the scene dump, and both output files must be there
// when the program has quit.
TEST_F(Program, AScriptPressesWritesAScreenshotAndADump) {
    // The test never makes the folder "out"; the program has to create it for both files.
    fs::path shot = dir / "out" / "frame.png", dump = dir / "out" / "scene.json";
    Outcome r = run("--scene Scenes/Sandbox --script " +
                    script("at 0.2 press ButtonTap\nat 0.5 screenshot " + shot.string() + "\nat 0.5 dump " +
                           dump.string() + "\nat 0.6 quit\n")
                        .string());
    ASSERT_EQ(r.code, 0) << r.output;
    // The exact size depends on the picture, so the test asks only for more than an empty or
    // cut-off file would have.
    EXPECT_GT(fs::file_size(shot), 1000u);
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["screen"], nlohmann::json::array({540, 960}));
    // The checks in the loop run only if a Counter node turns up; without this flag a dump that
    // lacks it would pass unnoticed.
    bool sawCounter = false;
    for (auto& node : json["nodes"]) {
        if (node["name"] != "Counter") continue;
        sawCounter = true;
        // The dump gives the raw text with its markup, so the bold tags are part of the expected
        // string.
        EXPECT_EQ(node["text"], "Taps: <b>1</b>");
        EXPECT_TRUE(node["visible"].get<bool>());
        EXPECT_EQ(node["path"], "Scene/Canvas/Panel/Counter");
    }
    EXPECT_TRUE(sawCounter);
}

}  // namespace

namespace {

// The first node with this name in a dump, or null.
const nlohmann::json* findNode(const nlohmann::json& dump, const std::string& name) {
    // The result points into the dump, so the caller keeps the parsed JSON in a variable for as
    // long as it uses the node. Where names repeat, the first in dump order wins; tests that need
    // a certain one compare paths instead.
    for (auto& node : dump["nodes"])
        if (node["name"] == name) return &node;
    return nullptr;
}

// Parses without exceptions: a missing or broken file gives a discarded value, which callers can
// test with is_discarded().
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// A first start goes from the tutorial straight into a two-player match. Two taps land in the
// upper zone and one in the lower, so the best score is 2. The leaderboard button then asks for a
// sign-in, and the board must show that score once it is granted.
TEST_F(Program, AMatchScoreReachesTheBoardAfterSigningInFromTheResults) {
    fs::path dump = dir / "board.json";
    Outcome r = run("--script " + script("at 2.5 press ButtonPlay\n"
                                         "at 7 tap 270 200\nat 7.1 tap 270 200\nat 7.2 tap 270 760\n"
                                         "at 24.5 press ButtonLeader\n"
                                         "at 25.5 press GAMES_SIGN_IN_OK\n"
                                         "at 27 dump " +
                                         dump.string() + "\nat 27.1 quit\n")
                                      .string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(dump);
    const nlohmann::json* rows = findNode(json, "GAMES_BOARD_ROWS");
    ASSERT_NE(rows, nullptr) << "the leaderboard screen is open";
    bool sawScore = false;
    // The slash added to this path below limits the search to nodes inside the row container, so a
    // "2" elsewhere on the screen does not count.
    std::string rowsPath = (*rows)["path"];
    for (auto& node : json["nodes"])
        if (node["path"].get<std::string>().rfind(rowsPath + "/", 0) == 0 && node.contains("text") &&
            node["text"] == "2" && node["visible"].get<bool>())
            sawScore = true;
    EXPECT_TRUE(sawScore) << "zone A's two taps are the best 15-second score";
}

// Writes a configuration where the app keeps its downloaded one, with the forced update switched
// on, and checks that neither the back key nor a tap gets past the dialog.
TEST_F(Program, ADownloadedCopyInForceUpdateModeShowsOnlyTheDialog) {
    // Starting from the shipped file and changing one switch keeps every other setting as players
    // have it.
    auto shipped =
        readJson(fs::path(TR_ASSETS_SOURCE_DIR) / "InHouseSDK/Files/config_app_local-android.json");
    // Stops here if the shipped file could not be read, since a discarded value cannot be edited.
    ASSERT_FALSE(shipped.is_discarded());
    shipped["ForceUpdate"]["IsOn"] = 1;
    // The folder has to be made by hand, because no run has come before and a file stream creates
    // no folders.
    fs::create_directories(dir / "data/data/config");
    std::ofstream(dir / "data/data/config/config_app_remote-android.json") << shipped.dump();
    fs::path dump = dir / "force.json";
    // The back key, then a tap where the tutorial's play button lies under the dialog.
    Outcome r = run(
        "--script " +
        script("at 2 key escape\nat 3 tap 270 745\nat 4 dump " + dump.string() + "\nat 4.1 quit\n").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(dump);
    const nlohmann::json* dialog = findNode(json, "SDK_FOCRE_POPUP");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE((*dialog)["visible"].get<bool>()) << "the back key does not close it";
    // The tutorial lies under the dialog. Had the tap at 270 745 reached its play button, it would
    // have closed by the dump at 4 s.
    const nlohmann::json* tutorial = findNode(json, "PopupTutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE((*tutorial)["visible"].get<bool>()) << "the tap under the dialog started nothing";
}

}  // namespace

namespace {

// Adds control over the ad settings. A test calls downloadedCopy before its runs, so that the very
// first start already reads the changed configuration.
class ProgramWithAds : public Program {
  protected:
    // A downloaded copy of the shipped configuration with the ad section changed.
    void downloadedCopy(int adsOn, int frequency) {
        auto config =
            readJson(fs::path(TR_ASSETS_SOURCE_DIR) / "InHouseSDK/Files/config_app_local-android.json");
        // An ASSERT returns from the function it stands in, which is why this helper has to be
        // void.
        ASSERT_FALSE(config.is_discarded());
        config["AdsModel"]["IsOn"] = adsOn;
        // Tests that look for an interstitial pass 100; those about the banner alone pass 0.
        config["AdsModel"]["InterstitialFrequency"] = frequency;
        // A suggest popup drawn at the third start would cover the setup popup these runs press.
        config["Suggest"]["IsOn"] = 0;
        fs::create_directories(dir / "data/data/config");
        // Overwrites any earlier copy, and the stream is closed at the end of the statement,
        // before a run can read it.
        std::ofstream(dir / "data/data/config/config_app_remote-android.json") << config.dump();
    }
    bool onScreen(const nlohmann::json& dump, const std::string& name) {
        // A node absent from the dump counts as off screen just like a hidden one, so an
        // EXPECT_FALSE on this accepts either.
        const nlohmann::json* node = findNode(dump, name);
        return node && (*node)["visible"].get<bool>();
    }
};

// The number of starts decides: after two short runs the third is the first with more than two
// openings, so its results bring an interstitial.
TEST_F(ProgramWithAds, TheResultsShowAnInterstitialOnceTheAppWasOpenedMoreThanTwice) {
    downloadedCopy(1, 100);
    // Each short run quits after half a second, which is enough to count as a start and to use up
    // the tutorial.
    for (int start = 0; start < 2; ++start)
        ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);
    fs::path early = dir / "early.json", results = dir / "results.json";
    // Third start: the setup popup, a 15-second match, the results' buttons at about 23.4 s.
    Outcome r = run("--script " + script("at 2.5 dump " + early.string() + "\nat 3 press ButtonApply\n" +
                                         "at 24.5 dump " + results.string() + "\nat 24.6 quit\n")
                                      .string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(onScreen(readJson(early), "SIM_AD_BANNER")) << "the first banner, 2 s after start";
    EXPECT_TRUE(onScreen(readJson(results), "SIM_AD_INTERSTITIAL"));
}

// Plays the same four-player match twice from equal data with the same seed, and compares six
// dumps from each run as raw bytes. Any value that depends on real time, on addresses or on an
// unseeded random number would show up as a difference.
TEST_F(ProgramWithAds, AScriptedFourPlayerMatchWithAdsRepeatsByteForByte) {
    downloadedCopy(1, 100);
    for (int start = 0; start < 2; ++start)
        ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);
    // Four zones at 540x960: A and B on top, C and D below; a banner from 2 s, an interstitial on
    // the results.
    const char* zones[] = {"135 240", "405 240", "135 720", "405 720"};
    // Each digit picks a zone: the first 0 taps zone A at 7 s, the 1 after it taps B at 7.25 s,
    // and the 25th digit falls at 13 s.
    const std::string order = "0123021303200213012330120";
    std::string taps;
    for (size_t i = 0; i < order.size(); ++i)
        taps += "at " + std::to_string(7 + double(i) * 0.25) + " tap " + zones[order[i] - '0'] + "\n";
    std::vector<std::string> dumps[2];
    // Both runs start from a copy of the twice-started folder, so each is a third start; running
    // twice in one folder would make the second a fourth.
    for (int run_ = 0; run_ < 2; ++run_) {
        fs::path data = dir / ("copy" + std::to_string(run_));
        fs::copy(dir / "data", data, fs::copy_options::recursive);
        std::string early,
            text = "at 2.5 press TogglePlayers4\nat 2.7 press ToggleTime15\nat 3 press ButtonApply\n" + taps;
        // The place in this list is the index into dumps used below: 0 is 2.2 s, with the banner
        // up, and 4 is 24.5 s, with the results showing.
        for (double at : {2.2, 6.0, 12.5, 23.0, 24.5, 27.0}) {
            // The name holds the run and the time in tenths of a second, so 12.5 s in the second
            // run gives dump-1-125.json.
            fs::path out =
                dir / ("dump-" + std::to_string(run_) + "-" + std::to_string(int(at * 10)) + ".json");
            // Script lines run in time order: the first dump comes before the presses.
            (at < 2.5 ? early : text) += "at " + std::to_string(at) + " dump " + out.string() + "\n";
            dumps[run_].push_back(out.string());
        }
        text = early + text;
        text += "at 27.1 quit\n";
        // Goes around run(), which is tied to the shared data folder, and throws the output away
        // because only the dumps matter here.
        std::string command = std::string(TR_TAP_RACE_EXE) + " --headless --seed 7 --data-dir " +
                              data.string() + " --script " + script(text).string() + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (size_t i = 0; i < dumps[0].size(); ++i) {
        SCOPED_TRACE(dumps[0][i]);
        std::ifstream a(dumps[0][i]), b(dumps[1][i]);
        std::string first((std::istreambuf_iterator<char>(a)), {}),
            second((std::istreambuf_iterator<char>(b)), {});
        // Two files that were never written would read as equal empty strings, so emptiness has to
        // be ruled out first.
        ASSERT_FALSE(first.empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole dumps.
        EXPECT_TRUE(first == second) << "the runs differ";
    }
    // Equal dumps alone could mean that no ad showed in either run; these two checks prove that
    // ads took part in the comparison.
    EXPECT_TRUE(onScreen(readJson(dumps[0][0]), "SIM_AD_BANNER"));
    EXPECT_TRUE(onScreen(readJson(dumps[0][4]), "SIM_AD_INTERSTITIAL"));
}

TEST_F(ProgramWithAds, WithAdsOffNothingShows) {
    // The frequency of 100 and the two starts before are the same as in the test where the
    // interstitial does show, so the switch alone holds the ads back here.
    downloadedCopy(0, 100);
    for (int start = 0; start < 2; ++start)
        ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);
    fs::path results = dir / "results.json";
    Outcome r =
        run("--script " +
            script("at 3 press ButtonApply\nat 24.5 dump " + results.string() + "\nat 24.6 quit\n").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(results);
    EXPECT_FALSE(onScreen(json, "SIM_AD_BANNER"));
    EXPECT_FALSE(onScreen(json, "SIM_AD_INTERSTITIAL"));
    // Without this, a match that never reached its results would pass as one without ads.
    EXPECT_TRUE(onScreen(json, "PopupOver")) << "the results are there all the same";
}

}  // namespace

namespace {

// Sets three players and 15 seconds in the setup popup, gives A, B and C one, three and two taps,
// and follows the outcome into the results rows, the preferences and the analytics events.
TEST_F(Program, AThreePlayerMatchThroughTheSetupPopupEndsOnTheRightResults) {
    ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);  // the tutorial's start
    fs::path results = dir / "results.json";
    // Zones of the 3-player board at 540x960: A across the top, B and C side by side below.
    Outcome r = run("--script " + script("at 2.5 press TogglePlayers3\nat 2.7 press ToggleTime15\n"
                                         "at 3 press ButtonApply\n"
                                         "at 7 tap 270 240\n"
                                         "at 7.1 tap 135 720\nat 7.2 tap 135 720\nat 7.3 tap 135 720\n"
                                         "at 7.4 tap 405 720\nat 7.5 tap 405 720\n"
                                         "at 25 dump " +
                                         results.string() + "\nat 25.1 quit\n")
                                      .string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(results);
    // Gives the text of the first node whose path ends as asked, or "?" when there is none, so a
    // missing node fails the comparison with a readable value instead of a crash.
    auto textAt = [&](const std::string& path) -> std::string {
        for (auto& node : json["nodes"])
            if (node["path"].get<std::string>().size() >= path.size() &&
                node["path"].get<std::string>().ends_with(path) && node.contains("text"))
                return node["text"];
        return "?";
    };
    EXPECT_EQ(textAt("StatusText"), "WINNER");
    // Name and score are joined so that one comparison covers the row: B with 3 taps comes first,
    // then C with 2, then A with 1.
    EXPECT_EQ(textAt("Rows/Row1/Name") + textAt("Rows/Row1/Score"), "B3");
    EXPECT_EQ(textAt("Rows/Row2/Name") + textAt("Rows/Row2/Score"), "C2");
    EXPECT_EQ(textAt("Rows/Row3/Name") + textAt("Rows/Row3/Score"), "A1");

    // The program has ended by now, so the test reads what was really stored, not what the app
    // held in memory.
    auto prefs = tr::openSqlitePrefs(dir / "data");
    EXPECT_EQ(prefs->getInt("PLAY_PREF_PLAYER_NUMB"), 3);
    EXPECT_EQ(prefs->getInt("PLAY_PREF_TIME"), 15);
    EXPECT_EQ(prefs->getInt("PLAY_PREF_LEADERBOARD_15"), 3) << "the top score, stored for its length";
    // The events are searched as plain text, so the test does not depend on the other fields of
    // each line.
    std::ifstream events(dir / "data/analytics/events.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), {});
    for (const char* label : {"m_choose_player_3", "m_choose_time_15", "m_level_match_1"})
        EXPECT_NE(all.find(label), std::string::npos) << label;
}

}  // namespace

namespace {

// Counts the tap sounds per clip as well as the scores. A gets three taps and B five; the extra
// tap during READY must add neither a sound nor a point.
TEST_F(Program, EveryCountedTapIsHeardInItsPlayersPitchAndTheRowsGiveTapsPerSecond) {
    ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);  // the tutorial's start
    fs::path results = dir / "results.json";
    // Two players at 540x960, A on top; one tap during READY that counts nothing.
    std::string taps = "at 4 tap 270 240\n";
    // Taps 0 to 2 go to A from 7.0 to 7.2 s, and taps 3 to 7 go to B from 7.3 to 7.7 s.
    for (int i = 0; i < 8; ++i)
        taps += "at " + std::to_string(7 + 0.1 * i) + " tap " + (i < 3 ? "270 240" : "270 720") + "\n";
    Outcome r = run("--script " + script("at 2.5 press TogglePlayers2\nat 2.7 press ToggleTime15\n"
                                         "at 3 press ButtonApply\n" +
                                         taps + "at 25 dump " + results.string() + "\nat 25.1 quit\n")
                                      .string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(results);
    // Only clips with the tap prefix are counted, so button clicks and other sounds do not matter.
    // Comparing the whole map also fails on a third tap clip; had the READY tap sounded, the first
    // count would be 4.
    std::map<std::string, int> heard;
    for (auto& sound : json["sounds"])
        if (sound["clip"].get<std::string>().starts_with("Audios/sound_tap_")) ++heard[sound["clip"]];
    EXPECT_EQ(heard, (std::map<std::string, int>{{"Audios/sound_tap_1", 3}, {"Audios/sound_tap_2", 5}}));
    // Keys join row and part, such as Row1Score, for the checks below.
    std::map<std::string, std::string> rows;
    for (auto& node : json["nodes"]) {
        std::string path = node["path"];
        for (const char* row : {"Row1", "Row2"})
            for (const char* part : {"Name", "Score", "Rate"})
                if (path.ends_with(std::string("Rows/") + row + "/" + part))
                    rows[std::string(row) + part] = node["text"];
    }
    // The rate is the score over the match length to one decimal: 5 / 15 = 0.33 gives 0.3, and 3 /
    // 15 gives 0.2. B leads with more taps although A is the first player.
    EXPECT_EQ(rows["Row1Name"] + " " + rows["Row1Score"] + " " + rows["Row1Rate"], "B 5 0.3/s");
    EXPECT_EQ(rows["Row2Name"] + " " + rows["Row2Score"] + " " + rows["Row2Rate"], "A 3 0.2/s");
}

// The program ends without the libraries' own finalisers: what it printed into a pipe (buffered,
// not a terminal) and what it stored must still be there.
TEST_F(Program, ARunWithoutAScriptPrintsWhereItsPictureIsAndKeepsWhatItStored) {
    // With neither script nor scene the program runs on its own and ends by itself with code 0.
    Outcome first = run("");
    ASSERT_EQ(first.code, 0) << first.output;
    const fs::path shot = dir / "data" / "cache" / "demo.png";
    // The line break is part of the search, so the path has to arrive whole and finish its line in
    // the captured output.
    EXPECT_NE(first.output.find(shot.string() + "\n"), std::string::npos) << first.output;
    EXPECT_TRUE(fs::is_regular_file(shot));
    // The first start's tutorial was seen: the next start opens the setup popup instead.
    fs::path dump = dir / "second.json";
    // This start can know that the tutorial was seen only from what the first run stored, so the
    // setup popup proves that the data reached the disk.
    ASSERT_EQ(run("--script " + script("at 2.5 dump " + dump.string() + "\nat 2.6 quit\n").string()).code, 0);
    auto json = readJson(dump);
    const nlohmann::json* setup = findNode(json, "PopupChoose");
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE((*setup)["visible"].get<bool>());
    const nlohmann::json* tutorial = findNode(json, "PopupTutorial");
    // The tutorial may be missing from the dump or be there but hidden; both mean that it is not
    // shown.
    EXPECT_TRUE(!tutorial || !(*tutorial)["visible"].get<bool>());
}

TEST_F(Program, VerboseRunsEchoTheFrameworkLoggerToStandardError) {
    // The quiet run is the control: it proves that the logger's lines in the other come from the
    // flag. Standard error is captured together with standard output.
    Outcome quiet = run("--script " + script("at 1 quit\n").string());
    Outcome verbose = run("--verbose --script " + script("at 1 quit\n").string());
    ASSERT_EQ(quiet.code, 0);
    ASSERT_EQ(verbose.code, 0);
    EXPECT_EQ(quiet.output.find("[InHouseSDK]"), std::string::npos) << quiet.output;
    EXPECT_NE(verbose.output.find("[InHouseSDK]"), std::string::npos) << verbose.output;
}

}  // namespace

namespace {

// A class whose fields and handlers no template can reach is logged at start.
TEST_F(Program, EveryDescribedClassIsRegistered) {
    // Each scene gets a start of its own and is searched for the message that the program logs
    // about a described class missing from the registry.
    for (const char* scene : {"Scenes/Main", "Scenes/Sandbox", "Scenes/RewardPreview"}) {
        Outcome r = run(std::string("--scene ") + scene + " --script " + script("at 0.2 quit\n").string());
        ASSERT_EQ(r.code, 0) << scene << "\n" << r.output;
        // The test passes when the phrase is absent, so it has to match the wording of the log
        // message; a reworded message needs the same change here.
        EXPECT_EQ(r.output.find("is not registered"), std::string::npos) << scene << "\n" << r.output;
    }
}

// A settings file that cannot be parsed does not stop the program, which still ends with 0, but
// the error has to reach both the console and the log file without any flag.
TEST_F(Program, ErrorsReachStandardErrorAndTheLogFileWithoutVerbose) {
    // The data folder must exist before the file can go into it, as no run has made it yet.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/ads-sim.json") << "{ broken";
    Outcome r = run("--script " + script("at 1 quit\n").string());
    ASSERT_EQ(r.code, 0) << r.output;
    // In "{ broken" the brace is column 1 and the space column 2, so the parser stops at the b in
    // column 3.
    const std::string error = "ads-sim.json is not valid JSON (parse error at line 1, column 3";
    EXPECT_NE(r.output.find("[error] " + error), std::string::npos) << r.output;
    // The first and the last place of the message are the same only if it was printed exactly
    // once.
    EXPECT_EQ(r.output.find(error), r.output.rfind(error)) << "both ad networks share one reading\n" << r.output;
    EXPECT_EQ(r.output.find("[info]"), std::string::npos) << "informational lines stay quiet\n" << r.output;
    // The log file lies in the data folder and outlives the run, so it is read afterwards like the
    // other results.
    std::ifstream in(dir / "data/logs/app.log");
    std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(file.find("[error] " + error), std::string::npos) << file;
}

// Covers two ways in which a write fails: a path that cannot exist, and a file that grows past a
// limit. Each must give code 2 with the script line, and neither may leave a partial file or
// damage an older one.
TEST_F(Program, AFailedWriteIsAnErrorAndLeavesNoFileBehind) {
    // A regular file where the output's folder would be: neither the folder nor the file can be made.
    std::ofstream(dir / "blocker") << "x";
    struct Case {
        std::string command, message;
    } cases[] = {
        {"screenshot " + (dir / "blocker/shot.png").string(), "line 2: screenshot: cannot write"},
        {"dump " + (dir / "blocker/scene.json").string(), "line 2: dump: cannot write"},
    };
    for (auto& c : cases) {
        Outcome r = run("--scene Scenes/Sandbox --script " +
                        script("at 0.1 tap 5 5\nat 0.2 " + c.command + "\n").string());
        EXPECT_EQ(r.code, 2) << c.command << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // Counts the entries of the test's folder itself; a half-written or temporary file left in it
    // would make five.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4)
        << "blocker, two scripts, data";

    // A full disk, as a file size limit: the picture is not reported written, and the old one stays.
    fs::path shot = dir / "shot.png";
    // The script has no quit: the run ends after its last command, and the same file serves both
    // runs below.
    std::string shoot = script("at 0.2 screenshot " + shot.string() + "\n").string();
    ASSERT_EQ(run("--scene Scenes/Sandbox --script " + shoot).code, 0);
    auto whole = fs::file_size(shot);
    // The picture has to be larger than the limit set below, or the second run would fit under it
    // and not fail at all.
    ASSERT_GT(whole, 20000u);
    // ulimit -f counts blocks of 512 or 1024 bytes depending on the shell, so 16 means 8192 or
    // 16384 bytes, both below 20000. Going over the limit normally kills a process with XFSZ; the
    // program inherits the ignored signal, so the write returns an error that it can report.
    Outcome full = run("--scene Scenes/Sandbox --script " + shoot, "trap '' XFSZ; ulimit -f 16; ");
    EXPECT_EQ(full.code, 2) << full.output;
    EXPECT_NE(full.output.find("line 1: screenshot: cannot write"), std::string::npos) << full.output;
    // The size of the first picture is unchanged, so the failed attempt did not cut short or
    // replace the file under the same name.
    EXPECT_EQ(fs::file_size(shot), whole);
}

// The file lists 5, 3 and 1 s. If the commands ran in file order, the quit would come first and
// neither dump would be written.
TEST_F(Program, CommandsRunInTimeOrderWhateverTheirOrderInTheFile) {
    fs::path early = dir / "early.json", late = dir / "late.json";
    Outcome r = run(
        "--scene Scenes/Sandbox --script " +
        script("at 5 quit\nat 3 dump " + late.string() + "\nat 1 dump " + early.string() + "\n").string());
    ASSERT_EQ(r.code, 0) << r.output;
    // A command runs on a frame, not at its exact moment; 0.02 s is a little more than one frame
    // of a sixtieth of a second.
    EXPECT_NEAR(readJson(early)["time"].get<double>(), 1.0, 0.02);
    EXPECT_NEAR(readJson(late)["time"].get<double>(), 3.0, 0.02);
}

}  // namespace

namespace {

// A file that does not exist reads as an empty string, so comparing with "" also holds when the
// program never created it.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A double tap: the second touch 33 ms (two frames) after the first, at the same spot.
std::string doubleTap(double t, int x, int y) {
    std::ostringstream out;
    // For t = 25 the second tap is written as 25.0333, since the stream keeps six significant
    // digits.
    out << "at " << t << " tap " << x << " " << y << "\nat " << t + 2.0 / 60 << " tap " << x << " " << y
        << "\n";
    return out.str();
}

// The second tap lands on a prompt that has only just opened under the finger. It must neither
// answer the prompt nor reach the setup popup behind it.
TEST_F(Program, ADoubleTapOnAgainNeitherRatesNorStartsAMatch) {
    fs::path dump = dir / "after.json";
    // Uses up the tutorial, so that the next start opens the setup popup in which four players can
    // be chosen.
    ASSERT_EQ(run("--script " + script("at 2.5 press ButtonPlay\nat 3 quit\n").string()).code, 0);
    // AGAIN lies at (270, 610) on the results of four players with a winner at 540x960; the rate
    // prompt's RATE NOW opens over it.
    Outcome r = run("--script " + script("at 2.5 press TogglePlayers4\nat 2.7 press ToggleTime15\n"
                                         "at 3 press ButtonApply\nat 7 tap 135 240\n" +
                                         doubleTap(25, 270, 600) + "at 25.5 dump " + dump.string() +
                                         "\nat 25.6 quit\n")
                                      .string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(dump);
    const nlohmann::json* rate = findNode(json, "SDK_RATE_POPUP");
    ASSERT_NE(rate, nullptr) << "the rate prompt opened after AGAIN";
    EXPECT_TRUE((*rate)["visible"].get<bool>()) << "the second tap did not answer it";
    const nlohmann::json* setup = findNode(json, "PopupChoose");
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE((*setup)["visible"].get<bool>()) << "nor pressed PLAY under it";
    // Had the second tap pressed RATE NOW, it would have left a trace in one of three places: an
    // opened address, an event or the stored preference. All three are checked.
    EXPECT_EQ(readText(dir / "data/opened-urls.txt"), "");
    EXPECT_EQ(readText(dir / "data/analytics/events.jsonl").find("m_s_rate_yes"), std::string::npos);
    EXPECT_EQ(tr::openSqlitePrefs(dir / "data")->getInt("PLAY_PREF_RATE_APP"), 0);
}

// Taps twice on the ad's Close, where the second tap falls on the results after the ad has gone,
// and checks that the button below did not react.
TEST_F(ProgramWithAds, ADoubleTapOnTheInterstitialsCloseLeavesTheResultsAlone) {
    downloadedCopy(1, 100);
    // This has to follow downloadedCopy, which creates the data folder that the file goes into.
    std::ofstream(dir / "data/ads-sim.json") << R"({"initDelay": 0, "latency": 0, "autoClose": 0})";
    for (int start = 0; start < 2; ++start)
        ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);
    fs::path open = dir / "open.json", after = dir / "after.json";
    // The interstitial opens at the end of the results (about 23.4 s); its Close shows 2 s later
    // at (270, 710), over the results' MORE (four players with a winner).
    Outcome r = run("--script " +
                    script("at 2.5 press TogglePlayers4\nat 2.7 press ToggleTime15\nat 3 press ButtonApply\n"
                           "at 7 tap 135 240\nat 26.5 dump " + open.string() + "\n" +
                           doubleTap(27, 270, 710) + "at 27.5 dump " + after.string() + "\nat 27.6 quit\n")
                        .string());
    ASSERT_EQ(r.code, 0) << r.output;
    // Proves that the ad was up before the double tap; without it, finding no ad afterwards would
    // say nothing about the Close button.
    ASSERT_TRUE(onScreen(readJson(open), "SIM_AD_INTERSTITIAL"));
    auto json = readJson(after);
    EXPECT_FALSE(onScreen(json, "SIM_AD_INTERSTITIAL")) << "the first tap closed the ad";
    EXPECT_TRUE(onScreen(json, "PopupOver"));
    // The button below would open a store page and record an event, so neither trace may exist
    // after the run.
    EXPECT_EQ(readText(dir / "data/opened-urls.txt"), "") << "the second tap opened no store page";
    EXPECT_EQ(readText(dir / "data/analytics/events.jsonl").find("m_over_more"), std::string::npos);
}

}  // namespace

namespace {

// The screen box [x, y, w, h] of a node's rect in a dump.
std::vector<float> rectOf(const nlohmann::json& dump, const std::string& name) {
    // An absent node gives an empty vector, so callers check for four values before they index
    // into it.
    const nlohmann::json* node = findNode(dump, name);
    return node ? (*node)["rect"].get<std::vector<float>>() : std::vector<float>{};
}

// Takes five dumps through one match at 540x960 to follow the banner: up at the start, gone from
// READY until the results have come in, then back with every listed control above it.
TEST_F(ProgramWithAds, TheBannerStepsAsideForTheMatchAndThePopupsStandAboveIt) {
    // With the frequency at 0 the test is about the banner alone.
    downloadedCopy(1, 0);
    fs::path setup = dir / "setup.json", ready = dir / "ready.json", play = dir / "play.json",
             entrance = dir / "entrance.json", results = dir / "results.json";
    // Zone B's bottom edge, where the strip lies at 540x960 (its lower 75 pixels).
    Outcome r = run("--script " +
                    script("at 2.6 dump " + setup.string() + "\nat 2.7 press ButtonPlay\n" + "at 3 dump " +
                           ready.string() + "\n" + "at 7 tap 270 930\nat 7.2 tap 270 930\nat 8 dump " +
                           play.string() + "\nat 22.5 dump " + entrance.string() + "\nat 24.5 dump " +
                           results.string() + "\nat 24.6 quit\n")
                        .string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(onScreen(readJson(setup), "SIM_AD_BANNER")) << "the first banner over the tutorial";
    EXPECT_FALSE(onScreen(readJson(ready), "SIM_AD_BANNER")) << "READY";
    auto during = readJson(play);
    EXPECT_FALSE(onScreen(during, "SIM_AD_BANNER")) << "the match";
    // Found by its path, because each zone has a Counter of its own and a search by name would
    // return whichever comes first.
    const nlohmann::json* zoneB = nullptr;
    for (auto& node : during["nodes"])
        if (node["path"].get<std::string>().ends_with("Area2/Zones/ZoneB/Content/Counter")) zoneB = &node;
    ASSERT_NE(zoneB, nullptr);
    // Both taps lie at y = 930. The strip would begin at 960 - 75 = 885, so a banner left in place
    // would have covered them.
    EXPECT_EQ((*zoneB)["text"], "2") << "taps along the bottom edge count for B";
    EXPECT_FALSE(onScreen(readJson(entrance), "SIM_AD_BANNER")) << "the results' entrance";

    auto after = readJson(results);
    // The loop below measures against the strip, so the test stops here if it is not showing.
    ASSERT_TRUE(onScreen(after, "SIM_AD_BANNER")) << "back once the results have come in";
    std::vector<float> strip = rectOf(after, "Strip");
    ASSERT_EQ(strip.size(), 4u);
    for (const char* control :
         {"ButtonAgain", "ButtonRate", "ButtonMore", "ButtonLeader", "Preview", "Hint"}) {
        std::vector<float> box = rectOf(after, control);
        ASSERT_EQ(box.size(), 4u) << control;
        // The half pixel allows for rounding: with the strip's top at 885, a control may end at
        // 885.5 but no lower.
        EXPECT_LE(box[1] + box[3], strip[1] + 0.5f) << control << " lies above the strip";
    }
}

// On a wide screen, checks the backdrop behind the banner for two different popups, and that it
// goes away along with the banner while the match runs.
TEST_F(ProgramWithAds, BesideTheBannerTheBoardIsDimmedAsUnderThePopupOnTop) {
    downloadedCopy(1, 0);
    fs::path tutorial = dir / "tutorial.json", play = dir / "play.json", results = dir / "results.json";
    Outcome r = run("--size 1280x720 --script " +
                    script("at 2.4 dump " + tutorial.string() + "\nat 2.5 press ButtonPlay\nat 8 dump " +
                           play.string() + "\nat 24.5 dump " + results.string() + "\nat 24.6 quit\n")
                        .string());
    ASSERT_EQ(r.code, 0) << r.output;
    // Pairs each dump with the popup on top at that moment, since the backdrop has to take its
    // colour from the one that is open.
    for (const auto& [file, popup] :
         {std::pair{tutorial, "PopupTutorial"}, std::pair{results, "PopupOver"}}) {
        SCOPED_TRACE(popup);
        auto json = readJson(file);
        std::vector<float> strip = rectOf(json, "Strip");
        ASSERT_EQ(strip.size(), 4u) << "a banner shows";
        const nlohmann::json* backdrop = findNode(json, "BANNER_BACKDROP");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE((*backdrop)["visible"].get<bool>());
        std::vector<float> box = (*backdrop)["rect"].get<std::vector<float>>();
        // The backdrop runs from the strip's top edge to the bottom of the 720-pixel screen and
        // across all 1280 pixels, so no undimmed gap is left beside the banner.
        EXPECT_EQ(box, (std::vector<float>{0, strip[1], 1280, 720 - strip[1]})) << "the strip's whole width";
        // Compared with the popup's own colour in the same dump, so a new dim colour in the
        // templates needs no change here.
        EXPECT_EQ((*backdrop)["color"], (*findNode(json, popup))["color"]) << "the popup's own dim";
    }
    EXPECT_FALSE(onScreen(readJson(play), "BANNER_BACKDROP")) << "no banner during the match";
}

// A finger goes down on the peek control at 24.5 s and lifts at 25.2 s; one dump is taken while it
// is held and one after, and the banner and the pill must be hidden in the first and back in the
// second.
TEST_F(ProgramWithAds, ThePeekShowsTheBoardWithoutTheBannerAndTheBannerComesBackOnRelease) {
    downloadedCopy(1, 0);
    fs::path held = dir / "held.json", released = dir / "released.json";
    // The first start's match, a two-player draw; HOLD TO PEEK lies at (270, 648) on the results at
    // 540x960.
    Outcome r = run("--script " +
                    script("at 2.5 press ButtonPlay\nat 24.5 down 9 270 648\nat 25 dump " + held.string() +
                           "\nat 25.2 up 9\nat 25.5 dump " + released.string() + "\nat 25.6 quit\n")
                        .string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto during = readJson(held);
    const nlohmann::json* panel = findNode(during, "PopupOver");
    // The popup has to remain in the scene during the peek; the test asks only for its presence,
    // not whether it counts as visible.
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(onScreen(during, "SIM_AD_BANNER")) << "the board as it was played";
    EXPECT_FALSE(onScreen(during, "Preview")) << "the held pill lets the counts under it show";
    auto after = readJson(released);
    EXPECT_TRUE(onScreen(after, "SIM_AD_BANNER"));
    EXPECT_TRUE(onScreen(after, "Preview"));
}

// Every visible button under the framework's layer lies above the banner strip, and the dialog
// itself still covers the whole screen.
void ExpectFrameworkControlsAboveTheStrip(const nlohmann::json& dump, const std::string& dialog) {
    // The asserts in this helper end only the helper itself; the calling test goes on with its
    // next step.
    std::vector<float> strip = rectOf(dump, "Strip");
    ASSERT_EQ(strip.size(), 4u) << "a banner shows";
    int buttons = 0;
    for (auto& node : dump["nodes"]) {
        std::string path = node["path"];
        // The trailing slash leaves out the dialog node itself, and hidden buttons are skipped
        // because nobody can press them.
        if (!path.starts_with("SDK_CONTAINER/" + dialog + "/") || !node["visible"].get<bool>()) continue;
        auto components = node["components"];
        if (std::find(components.begin(), components.end(), "Button") == components.end()) continue;
        // Counts the buttons checked, so that a dialog with none, or one whose path no longer
        // matches, fails below instead of passing with nothing tested.
        ++buttons;
        std::vector<float> box = node["rect"].get<std::vector<float>>();
        EXPECT_LE(box[1] + box[3], strip[1] + 0.5f) << path << " lies above the strip";
    }
    EXPECT_GT(buttons, 0) << dialog;
    // The dialog must span the screen exactly, {0, 0, 540, 960} on the tall one, so that a tap
    // beside its controls cannot reach what lies behind.
    std::vector<float> whole = rectOf(dump, dialog), screen = dump["screen"].get<std::vector<float>>();
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(whole, (std::vector<float>{0, 0, screen[0], screen[1]}))
        << dialog << " blocks the whole screen";
}

// Repeats two starts at each size: the first brings up the rate prompt, the second the forced
// update dialog, both with a banner showing.
TEST_F(ProgramWithAds, TheFrameworksDialogsKeepTheirControlsAboveTheBanner) {
    for (const char* size : {"540x960", "1280x720"}) {
        SCOPED_TRACE(size);
        // Clears the stored data so that each size begins with a first start; otherwise the second
        // size would open the setup popup and ButtonPlay would not be there. The configuration
        // went with the folder and is written again.
        fs::remove_all(dir / "data");
        downloadedCopy(1, 0);
        fs::path rate = dir / "rate.json";
        // The first start: the tutorial, a match, AGAIN, and the rate prompt over the setup popup.
        Outcome r = run(std::string("--size ") + size + " --script " +
                        script("at 2.5 press ButtonPlay\nat 24.5 press ButtonAgain\nat 26.5 dump " +
                               rate.string() + "\nat 26.6 quit\n")
                            .string());
        ASSERT_EQ(r.code, 0) << r.output;
        ExpectFrameworkControlsAboveTheStrip(readJson(rate), "SDK_RATE_POPUP");

        // Reads the copy back and adds the forced update, so the ad settings written above stay in
        // force for the second start.
        auto config = readJson(dir / "data/data/config/config_app_remote-android.json");
        config["ForceUpdate"]["IsOn"] = 1;
        std::ofstream(dir / "data/data/config/config_app_remote-android.json") << config.dump();
        fs::path force = dir / "force.json";
        r = run(std::string("--size ") + size + " --script " +
                script("at 4 dump " + force.string() + "\nat 4.1 quit\n").string());
        ASSERT_EQ(r.code, 0) << r.output;
        ExpectFrameworkControlsAboveTheStrip(readJson(force), "SDK_FOCRE_POPUP");
    }
}

}  // namespace

namespace {

// The stored preference says that the player signed in before, which would normally start the
// games service. In forced update mode none of its windows may show over the dialog.
TEST_F(Program, ForceUpdateModeStartsNoGamesServiceForAPlayerWhoSignedInBefore) {
    auto shipped =
        readJson(fs::path(TR_ASSETS_SOURCE_DIR) / "InHouseSDK/Files/config_app_local-android.json");
    ASSERT_FALSE(shipped.is_discarded());
    shipped["ForceUpdate"]["IsOn"] = 1;
    fs::create_directories(dir / "data/data/config");
    std::ofstream(dir / "data/data/config/config_app_remote-android.json") << shipped.dump();
    {
        // The inner block ends the test's use of the store before the program opens the same one,
        // and save() comes before that so the value is there to be read.
        auto prefs = tr::openSqlitePrefs(dir / "data");
        prefs->setInt("PLAY_PREF_GAME_CENTER", 1);
        prefs->save();
    }
    fs::path dump = dir / "force.json";
    Outcome r = run("--script " + script("at 1.5 dump " + dump.string() + "\nat 1.6 quit\n").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto json = readJson(dump);
    const nlohmann::json* dialog = findNode(json, "SDK_FOCRE_POPUP");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE((*dialog)["visible"].get<bool>());
    for (auto& node : json["nodes"]) {
        // rfind with position 0 tests for a prefix: any node whose name starts with GAMES_ has to
        // be hidden, whichever window it belongs to.
        if (node["name"].get<std::string>().rfind("GAMES_", 0) == 0) {
            EXPECT_FALSE(node["visible"].get<bool>()) << node["path"] << " covers the update dialog";
        }
    }
    std::ifstream events(dir / "data/analytics/events.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), {});
    // The dialog opens early in the run, so this event shows that what is logged before analytics
    // starts is kept and written later.
    EXPECT_NE(all.find("m_s_force_show"), std::string::npos) << "recorded before analytics was ready";
}

}  // namespace

namespace {

// The app goes to the background at 1 s of the run: the reminders it schedules then are due whole
// days after the clock's moment plus that second.
TEST_F(Program, TheClockFlagStartsTheWallClockAtItsMomentAndItRunsOnWithTheRun) {
    ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);  // the tutorial's start
    // The moment given is that of the program's start, so the pause at 1 s happens at 10:00:01 on
    // the simulated clock.
    Outcome r = run("--clock 2026-01-01T10:00:00Z --script " +
                    script("at 1 pause\nat 1.5 resume\nat 2 quit\n").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto reminders = readJson(dir / "data/notifications.json");
    ASSERT_TRUE(reminders.is_array() && !reminders.empty()) << reminders;
    std::vector<std::string> due;
    for (auto& n : reminders)
        due.push_back(n["due"]);
    // The first reminder is due two whole days after the pause: 1 January 10:00:01 plus 48 hours.
    EXPECT_EQ(due.front(), "2026-01-03T10:00:01Z");
    for (auto& d : due)
        EXPECT_EQ(d.substr(10), "T10:00:01Z") << d;
}

}  // namespace

namespace {

// A player name in the leaderboard store that is not UTF-8 (written by another program, or
// damaged): the board shows it repaired, and a dump of that screen is still JSON.
TEST_F(Program, TwoRunsOnTheSameClockAndSeedWriteTheSameEventsAndLogByteForByte) {
    std::string events[2], log[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets a fresh folder, so neither sees what the other stored and both are first
        // starts.
        fs::path data = dir / ("run" + std::to_string(i));
        fs::create_directories(data);
        // The number is too large for a double, which makes the file unreadable as settings.
        std::ofstream(data / "ads-sim.json") << "1e999";  // an error line for the log file
        // The start, the tutorial's taps and a match's setup: events of their own moments.
        std::string command = std::string(TR_TAP_RACE_EXE) + " --headless --seed 7 --clock 2026-01-01T10:00:00Z" +
                              " --data-dir " + data.string() + " --script " +
                              script("at 1 tap 270 480\nat 2.5 tap 270 700\nat 4 quit\n").string() +
                              " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        events[i] = readText(data / "analytics/events.jsonl");
        log[i] = readText(data / "logs/app.log");
    }
    // Rules out two empty files, which would also be equal.
    ASSERT_NE(events[0], "");
    EXPECT_TRUE(events[0] == events[1]) << events[0] << "\n---\n" << events[1];
    EXPECT_TRUE(log[0] == log[1]) << log[0] << "\n---\n" << log[1];
    // The log line carries the flag's moment to the millisecond, so log times come from the
    // simulated clock and not from the machine's.
    EXPECT_NE(log[0].find("2026-01-01T10:00:00.000Z [error] ads-sim.json"), std::string::npos) << log[0];
    std::istringstream lines(events[0]);
    for (std::string line; std::getline(lines, line);) {
        auto time = nlohmann::json::parse(line).at("time").get<std::int64_t>();
        // The bounds are milliseconds since 1970: the lower one is 10:00:00 UTC on 1 January 2026,
        // the clock's start, and the upper one lies 4000 ms later, when the script quits.
        EXPECT_GE(time, 1767261600000) << line;
        EXPECT_LE(time, 1767261604000) << line;
    }
}

TEST_F(Program, ABoardWithANameThatIsNotUtf8ShowsItRepairedAndDumps) {
    // This run signs the player in and stores a score, which creates the database and the row that
    // the insert below builds on.
    Outcome first = run("--script " + script("at 2.5 press ButtonPlay\nat 7 tap 270 200\n"
                                             "at 24.5 press ButtonLeader\nat 25.5 press GAMES_SIGN_IN_OK\n"
                                             "at 26 quit\n")
                                          .string());
    ASSERT_EQ(first.code, 0) << first.output;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data/leaderboards.sqlite3").string().c_str(), &db), SQLITE_OK);
    // The cast stores the bytes as text without checking them, so the bad name gets in. The board
    // is taken from an existing row, so the new score lands on a board the app really shows.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO scores(board, player, value, achieved) "
                           "SELECT board, CAST(x'4EFF80C0' AS TEXT), 9, 0 FROM scores LIMIT 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // An insert from an empty table succeeds but adds no row, so the result code alone would not
    // show that the first run had stored nothing.
    ASSERT_EQ(sqlite3_changes(db), 1) << "the first run stored a score";
    // Closes the test's connection before the program opens the database again.
    sqlite3_close(db);

    fs::path dump = dir / "board.json";
    Outcome r = run("--script " + script("at 3 press ButtonApply\nat 25.5 press ButtonLeader\nat 27 dump " +
                                         dump.string() + "\nat 27.1 quit\n")
                                      .string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto json = nlohmann::json::parse(text, nullptr, false);
    // The parser rejects strings that are not valid UTF-8, so a raw name in the dump would end up
    // here as a discarded value.
    ASSERT_FALSE(json.is_discarded()) << text.substr(0, 200);
    bool sawName = false;
    // Each of the three invalid bytes comes back as one replacement character, U+FFFD, which takes
    // three bytes in UTF-8; the valid N before them is kept.
    for (auto& node : json["nodes"])
        if (node.contains("text") && node["text"] == "N\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") sawName = true;
    EXPECT_TRUE(sawName) << "the repaired name is on the board";
}

}  // namespace

namespace {

// Plays a whole round with the keyboard. A key has to press the main button of the popup on top,
// do nothing during the match, and do nothing while the rate prompt covers the setup popup.
TEST_F(Program, ReturnAndSpacePressThePopupsMainButtonAndNothingElse) {
    fs::path tutorial = dir / "tutorial.json", match = dir / "match.json", again = dir / "again.json",
             next = dir / "next.json";
    Outcome r =
        run("--script " + script("at 2.5 key return\nat 3 dump " + tutorial.string() + "\n" +
                                 "at 8 key space\nat 8.1 key return\nat 8.5 dump " + match.string() + "\n" +
                                 "at 24.5 key return\nat 25 dump " + again.string() + "\n" +
                                 // The rate prompt opens over the setup popup; Space waits for LATER.
                                 "at 25.2 key space\nat 25.6 press ButtonNo\nat 26 key space\nat 26.5 dump " +
                                 next.string() + "\nat 26.6 quit\n")
                              .string());
    ASSERT_EQ(r.code, 0) << r.output;
    // False for a node that is missing as well as for one that is hidden.
    auto visible = [](const nlohmann::json& dump, const std::string& name) {
        const nlohmann::json* node = findNode(dump, name);
        return node && (*node)["visible"].get<bool>();
    };
    EXPECT_FALSE(visible(readJson(tutorial), "PopupTutorial")) << "Return pressed the tutorial's PLAY";
    auto during = readJson(match);
    for (auto& node : during["nodes"]) {
        if (node["path"].get<std::string>().ends_with("Content/Counter") && node["visible"].get<bool>()) {
            // Both keys were pressed while the match ran, so a counter above 0 would mean that a
            // key had acted as a tap.
            EXPECT_EQ(node["text"], "0") << node["path"] << ": the keys tapped no zone";
        }
    }
    EXPECT_TRUE(visible(readJson(again), "PopupChoose")) << "Return pressed AGAIN";
    // The Space at 25.2 s meets the rate prompt and must not start a match. The one at 26 s comes
    // after ButtonNo has closed the prompt, and it presses PLAY.
    EXPECT_FALSE(visible(readJson(next), "PopupChoose")) << "Space pressed PLAY";
}

}  // namespace

namespace {

// Plays one short match for each screen shape and number of players, and checks that the zones
// share the screen equally, that taps reach the right zone, and how the clock is shown.
TEST_F(Program, TheBoardFitsTheScreenItIsPlayedOn) {
    struct Case {
        std::string size;
        int players;
        std::vector<std::string> taps;  // a point in each zone, in player order
        bool wide;
    } cases[] = {
        // A across the top third, B and C side by side below it.
        {"540x960", 3, {"270 160", "135 640", "405 640"}, false},
        {"1080x2400", 4, {"270 600", "810 600", "270 1800", "810 1800"}, false},
        {"1280x720", 3, {"213 360", "640 500", "1066 360"}, true},
        {"1920x1080", 4, {"240 540", "720 540", "1200 540", "1680 540"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size + ", " + std::to_string(c.players) + " players");
        // Starts each case from nothing, so that the player count and time chosen in the case
        // before do not carry over. The short run that follows uses up the tutorial.
        fs::remove_all(dir / "data");
        ASSERT_EQ(run("--size " + c.size + " --script " + script("at 0.5 quit\n").string()).code, 0);
        fs::path board = dir / "board.json";
        std::string text = "at 2.5 press TogglePlayers" + std::to_string(c.players) +
                           "\nat 2.7 press ToggleTime15\nat 3 press ButtonApply\n";
        double at = 7;
        // Zone i gets i + 1 taps, so the counters read 1, 2, 3 and so on, and a tap that went to
        // the wrong zone would show in two of them. Four players need ten taps, from 7.0 to 7.9 s,
        // well before the dump at 9 s.
        for (size_t i = 0; i < c.taps.size(); ++i)
            for (size_t n = 0; n <= i; ++n, at += 0.1)
                text += "at " + std::to_string(at) + " tap " + c.taps[i] + "\n";
        text += "at 9 dump " + board.string() + "\nat 9.1 quit\n";
        Outcome r = run("--size " + c.size + " --script " + script(text).string());
        ASSERT_EQ(r.code, 0) << r.output;
        auto json = readJson(board);
        std::string zones = "Area" + std::to_string(c.players) + "/Zones/Zone";
        // Searches by the end of the path, because zone names repeat between the boards for
        // different numbers of players.
        auto node = [&](const std::string& end) -> const nlohmann::json* {
            for (auto& n : json["nodes"])
                if (n["path"].get<std::string>().ends_with(end)) return &n;
            return nullptr;
        };
        float width = 0, height = 0;
        std::sscanf(c.size.c_str(), "%fx%f", &width, &height);
        float left = 0;
        for (int i = 0; i < c.players; ++i) {
            std::string zone = zones + std::string(1, char('A' + i));
            const nlohmann::json* counter = node(zone + "/Content/Counter");
            const nlohmann::json* area = node(zone);
            ASSERT_TRUE(counter && area) << zone;
            EXPECT_EQ((*counter)["text"], std::to_string(i + 1)) << zone << ": each tap reached its own zone";
            auto rect = (*area)["rect"];
            // Equal areas, not equal shapes: for three players at 540x960 the top zone is 540 x
            // 320 and the lower ones 270 x 640, each 172800 square pixels.
            EXPECT_NEAR(rect[2].get<float>() * rect[3].get<float>(), width * height / float(c.players), 2.0f)
                << zone;
            if (c.wide) {
                // left adds up the widths of the zones already passed, so each zone has to begin
                // where the one before it ends, with no gap or overlap beyond a pixel.
                EXPECT_NEAR(rect[0].get<float>(), left, 1.0f) << zone << ": side by side";
                EXPECT_NEAR(rect[3].get<float>(), height, 1.0f) << zone;
                left += rect[2].get<float>();
            }
        }
        const nlohmann::json *clock = node("Middle/Clock/Time"), *turned = node("Middle/Clock/TimeTurned");
        ASSERT_TRUE(clock && turned);
        // The match clock starts about 3.5 s after the press at 3 s, so at 9 s some 12.5 of the 15
        // seconds are left, shown rounded up.
        EXPECT_EQ((*clock)["text"], "13");
        EXPECT_TRUE((*clock)["visible"].get<bool>());
        EXPECT_EQ((*turned)["visible"].get<bool>(), !c.wide) << "a copy of the clock faces the top players";
        if (!c.wide) {
            EXPECT_EQ((*turned)["text"], "13");
        }
    }
}

}  // namespace

namespace {

// The width and height a PNG file's header gives, or 0 x 0.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG begins with 8 signature bytes, then the length and type of its first chunk, 4 bytes
    // each, so the width lies at byte 16 and the height at byte 20.
    unsigned char header[24] = {};
    // A missing file or one shorter than 24 bytes gives 0 x 0, which matches no expected size.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    auto word = [&](int at) {
        // PNG numbers are stored with the highest byte first: the bytes 0, 0, 2, 28 give 2 * 256 +
        // 28 = 540.
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

// A phone turned mid-match and back, as a script's resize does it: the zones stand side by side
// while the screen is wide and go back to the two ends when it is tall again, the counts kept
// throughout, and taps on the turned screen count for the zone under them.
TEST_F(Program, AScriptTurnsThePhoneMidMatchAndBackAndTheBoardFollowsWithTheCountsKept) {
    ASSERT_EQ(run("--script " + script("at 0.5 quit\n").string()).code, 0);
    const fs::path tall = dir / "tall.json", wide = dir / "wide.json", back = dir / "back.json";
    const fs::path tallShot = dir / "tall.png", wideShot = dir / "wide.png", backShot = dir / "back.png";
    // Tall: A and B along the top, C and D along the bottom; wide: A to D from the left.
    const char* tallTaps[] = {"135 240", "405 240", "135 720", "405 720"};
    const char* wideTaps[] = {"120 270", "360 270", "600 270", "840 270"};
    std::string text = "at 2.5 press TogglePlayers4\nat 2.7 press ToggleTime30\nat 3 press ButtonApply\n";
    double at = 7;
    // Gives A to D one, two, three and four taps, so each count tells its zone apart from the
    // others.
    for (int zone = 0; zone < 4; ++zone)
        for (int n = 0; n <= zone; ++n, at += 0.1)
            text += "at " + std::to_string(at) + " tap " + tallTaps[zone] + "\n";
    text +=
        "at 9 dump " + tall.string() + "\nat 9 screenshot " + tallShot.string() + "\nat 9.5 resize 960 540\n";
    // One tap for each zone on the turned screen raises the counts from 1, 2, 3, 4 to 2, 3, 4, 5.
    for (int zone = 0; zone < 4; ++zone)
        text += "at " + std::to_string(10 + 0.1 * zone) + " tap " + wideTaps[zone] + "\n";
    // After turning back, one more tap at D's tall position makes its count 6 and leaves the
    // others as they were.
    text += "at 11 dump " + wide.string() + "\nat 11 screenshot " + wideShot.string() +
            "\nat 11.5 resize 540 960\nat 12 tap 405 720\nat 12.5 dump " + back.string() +
            "\nat 12.5 screenshot " + backShot.string() + "\nat 12.6 quit\n";
    Outcome r = run("--script " + script(text).string());
    ASSERT_EQ(r.code, 0) << r.output;

    // What each of the three moments must show: screen size, counts in player order, and whether
    // the zones stand side by side.
    struct Moment {
        fs::path dump, shot;
        int width, height;
        std::vector<std::string> counts;
        bool wide;
    } moments[] = {
        {tall, tallShot, 540, 960, {"1", "2", "3", "4"}, false},
        {wide, wideShot, 960, 540, {"2", "3", "4", "5"}, true},
        {back, backShot, 540, 960, {"2", "3", "4", "6"}, false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.dump.filename().string());
        auto json = readJson(m.dump);
        EXPECT_EQ(json["screen"], nlohmann::json::array({m.width, m.height}));
        // The picture is checked apart from the dump, since the drawing surface has to follow the
        // resize as well as the layout.
        EXPECT_EQ(pngSize(m.shot), std::make_pair(m.width, m.height));
        for (int i = 0; i < 4; ++i) {
            std::string zone = "Area4/Zones/Zone" + std::string(1, char('A' + i));
            const nlohmann::json *area = nullptr, *counter = nullptr;
            for (auto& n : json["nodes"]) {
                std::string path = n["path"];
                // The path has to end in the zone's own name, so the nodes inside it do not match
                // here; its counter is found by the longer path below.
                if (path.ends_with(zone)) area = &n;
                if (path.ends_with(zone + "/Content/Counter")) counter = &n;
            }
            ASSERT_TRUE(area && counter) << zone;
            EXPECT_EQ((*counter)["text"], m.counts[size_t(i)]) << zone;
            auto rect = (*area)["rect"].get<std::vector<float>>();
            // Wide, four columns of 960 / 4 = 240 pixels put D at x = 720. Tall, i % 2 is the
            // column and i / 2 the row, so D, with i = 3, lies at 270, 480.
            float x = m.wide ? 240.0f * float(i) : 270.0f * float(i % 2);
            float y = m.wide ? 0.0f : 480.0f * float(i / 2);
            EXPECT_NEAR(rect[0], x, 8.0f) << zone;
            EXPECT_NEAR(rect[1], y, 8.0f) << zone;
            EXPECT_NEAR(rect[2], m.wide ? 240.0f : 270.0f, 8.0f) << zone;
            EXPECT_NEAR(rect[3], m.wide ? 540.0f : 480.0f, 8.0f) << zone;
        }
    }
}

}  // namespace
