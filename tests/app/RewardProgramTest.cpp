// The daily reward and the reminders through the real program: the preview scene played by a
// script across two starts, and a reminder that came due shown in a banner at the next start.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/wait.h>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a new fixture, and so a temporary folder of its own. The runs inside one test
// share its data folder, which is how a later start of the program finds what an earlier one
// saved.
class RewardProgram : public ::testing::Test {
  protected:
    tr::TempDir dir{"tr-reward-program"};
    RewardProgram() {
        fs::create_directories(dir / "data");
        // No ad fills: nothing covers the popup.
        std::ofstream(dir / "data" / "ads-sim.json") << R"({"fillRate": 0})";
    }

    // Runs the script; its dumps are read back by name.
    std::string run(const std::string& args, const std::string& lines) {
        // Each run overwrites the same script file. The unnamed stream closes at the end of its
        // statement, so the text is on disk before the program opens it.
        fs::path script = dir / "script.txt";
        std::ofstream(script) << lines;
        // The fixed seed makes the program's random picks repeat from run to run. popen carries
        // only standard output, so 2>&1 joins the error output to it and a failure message can
        // show both.
        std::string command = std::string(TR_TAP_RACE_EXE) + " --headless --seed 3 --data-dir " +
                              (dir / "data").string() + " " + args + " --script " + script.string() + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return "cannot run";
        char buf[4096];
        // Reads until fread returns 0 at the end of the stream. Closing the pipe earlier could
        // make the program fail on a later write.
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
            output.append(buf, n);
        int status = ::pclose(pipe);
        // pclose gives a wait status, not an exit code: WIFEXITED rules out death by a signal
        // before the code is compared with 0. It has to be EXPECT, because ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        return output;
    }
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw.
    nlohmann::json dump(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The visible text of the node whose path ends with `end`, or "<hidden>" / "<none>".
    static std::string shown(const nlohmann::json& d, const std::string& end) {
        // The first match in the dump's order wins. The ending need not be a whole path:
        // "Daily/ButtonDaily/Label" and "Panel/Daily/ButtonDaily/Label" can both find the same
        // node.
        for (const auto& node : d["nodes"]) {
            std::string path = node["path"];
            // The length is tested first, because the unsigned subtraction would wrap around for a
            // path shorter than the ending.
            if (path.size() < end.size() || path.compare(path.size() - end.size(), end.size(), end) != 0)
                continue;
            // Visibility comes before text, so a hidden label gives "<hidden>" even when it holds
            // text.
            if (!node["visible"].get<bool>()) return "<hidden>";
            return node.contains("text") ? node["text"].get<std::string>() : "<shown>";
        }
        return "<none>";
    }
};

TEST_F(RewardProgram, TheRewardIsClaimedRevealedAndWaitsForItsIntervalAcrossStarts) {
    // The dump names are appended straight to this prefix, so it has to end in a path separator
    // for dump() to find the files.
    std::string d = (dir / "").string();
    // The dumps bracket the presses: a before the gift is opened, b 0.8 s after that press while
    // the box still shakes, c once the amount is out, d 0.8 s after the claim.
    run("--scene Scenes/RewardPreview --clock 2026-01-01T10:00:00Z", "at 1 dump " + d +
                                                                         "a.json\n"
                                                                         "at 1.2 press ButtonDaily\n"
                                                                         "at 2 dump " +
                                                                         d +
                                                                         "b.json\n"
                                                                         "at 6 dump " +
                                                                         d +
                                                                         "c.json\n"
                                                                         "at 6.2 press ButtonClaim\n"
                                                                         "at 7 dump " +
                                                                         d + "d.json\n");
    // The fourth dump is held in e because d is already the folder prefix.
    nlohmann::json a = dump("a.json"), b = dump("b.json"), c = dump("c.json"), e = dump("d.json");
    EXPECT_EQ(shown(a, "Daily/ButtonDaily/Label"), "OPEN GIFT");
    EXPECT_EQ(shown(a, "Panel/VideoAds"), "<hidden>");
    // Shaking: no number and no claim yet.
    EXPECT_EQ(shown(b, "SDK_REWARD_POPUP/GiftBox"), "<shown>");
    EXPECT_EQ(shown(b, "SDK_REWARD_POPUP/ButtonClaim"), "<hidden>");
    std::string amount = shown(c, "SDK_REWARD_POPUP/Reward/Amount");
    // A hidden amount ends the test here, since stoi would throw on text without a number.
    ASSERT_NE(amount, "<hidden>");
    EXPECT_GE(std::stoi(amount), 20);
    EXPECT_LE(std::stoi(amount), 50);
    EXPECT_EQ(shown(c, "SDK_REWARD_POPUP/Congrats/Title"), "CONGRATULATIONS!");
    EXPECT_EQ(shown(c, "SDK_REWARD_POPUP/ButtonClaim/Label"), "CLAIM");
    EXPECT_EQ(shown(e, "SDK_DAILY_REWARD/SDK_REWARD_POPUP"), "<hidden>");
    EXPECT_EQ(shown(e, "Panel/VideoAds/Label"), "BONUS GIFT!");

    // Later starts remember the claim: the video offer until six hours have passed (also with the
    // clock put back a week), then the free gift again.
    const struct {
        // The gift was opened 1.2 s and claimed 6.2 s after 10:00:00. Six hours from either moment
        // have passed at 16:00:10, and from neither at 15:59:00.
        const char* clock;
        const char* daily;
    } starts[] = {{"2026-01-01T15:59:00Z", "<hidden>"},
                  {"2025-12-25T10:00:00Z", "<hidden>"},
                  {"2026-01-01T16:00:10Z", "OPEN GIFT"}};
    // Each start is a new process on the same data folder and presses nothing, so the claim made
    // above stays the latest one for all three.
    for (const auto& start : starts) {
        SCOPED_TRACE(start.clock);
        run(std::string("--scene Scenes/RewardPreview --clock ") + start.clock,
            "at 1 dump " + d + "next.json\n");
        nlohmann::json next = dump("next.json");
        EXPECT_EQ(shown(next, "Panel/Daily/ButtonDaily/Label"), start.daily);
        // The free gift and the video offer exclude each other, so the expected video label
        // follows from the daily one.
        EXPECT_EQ(shown(next, "Panel/VideoAds/Label"),
                  std::string(start.daily) == "<hidden>" ? "BONUS GIFT!" : "<hidden>");
    }
}

// The store is written by hand before the first start, with one entry due early and one centuries
// away, so a single start has to tell them apart.
TEST_F(RewardProgram, AReminderThatCameDueShowsOnceInABannerThatATapDismisses) {
    std::ofstream(dir / "data" / "notifications.json") << R"([
      {"id": 0, "channel": "inhousesdk_notify_tap_race", "title": "Rematch time!",
       "text": "Who won last time?", "icon": "icon_1", "due": "2026-01-03T10:00:05Z"},
      {"id": 1, "channel": "inhousesdk_notify_tap_race", "title": "Later", "text": "Not yet",
       "icon": "icon_0", "due": "2999-01-01T00:00:00Z"}])";
    std::string d = (dir / "").string();
    run("", "at 0.5 dump " + d + "a.json\nat 1 press NOTIFICATION_0\nat 1.5 dump " + d + "b.json\n");
    EXPECT_EQ(shown(dump("a.json"), "NOTIFICATION_0/Title"), "Rematch time!");
    EXPECT_EQ(shown(dump("a.json"), "NOTIFICATION_0/Text"), "Who won last time?");
    EXPECT_EQ(shown(dump("a.json"), "NOTIFICATION_1/Title"), "<none>");
    EXPECT_EQ(shown(dump("b.json"), "NOTIFICATION_0/Title"), "<none>");
    // The shown reminder must also be gone from the file, while the waiting one stays.
    std::ifstream in(dir / "data" / "notifications.json");
    nlohmann::json left = nlohmann::json::parse(in, nullptr, false);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["title"], "Later");

    // A second start on the same folder proves that the removal outlives the process.
    run("", "at 0.5 dump " + d + "again.json\n");
    EXPECT_EQ(shown(dump("again.json"), "NOTIFICATION_0/Title"), "<none>");
}

TEST_F(RewardProgram, APauseFiveSecondsInWritesTheScheduleAndTheFirstReminderShowsTwoDaysLater) {
    run("--clock 2026-01-01T10:00:00Z", "at 5 pause\nat 6 resume\nat 6.5 quit\n");
    std::ifstream in(dir / "data" / "notifications.json");
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 4u);
    // The pause comes 5 s after 10:00:00, so the reminders fall at 10:00:05, two, three, four and
    // five days later.
    const char* due[] = {"2026-01-03T10:00:05Z", "2026-01-04T10:00:05Z", "2026-01-05T10:00:05Z",
                         "2026-01-06T10:00:05Z"};
    // A set drops duplicates, so a size of 4 means that no title repeats.
    std::set<std::string> titles;
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]["id"], int(i));
        EXPECT_EQ(list[i]["channel"], "inhousesdk_notify_tap_race");
        EXPECT_EQ(list[i]["due"], due[i]);
        titles.insert(list[i]["title"].get<std::string>());
    }
    EXPECT_EQ(titles.size(), 4u) << "four different messages";

    // Two days and an hour later the first one has come due: it shows at the start, once.
    std::string d = (dir / "").string();
    run("--clock 2026-01-03T11:00:00Z", "at 0.5 dump " + d + "due.json\n");
    // The expected title is read from the saved list, so the test does not depend on which message
    // was picked first.
    EXPECT_EQ(shown(dump("due.json"), "NOTIFICATION_0/Title"), list[0]["title"].get<std::string>());
    EXPECT_EQ(shown(dump("due.json"), "NOTIFICATION_1/Title"), "<none>");
    std::ifstream after(dir / "data" / "notifications.json");
    nlohmann::json left = nlohmann::json::parse(after, nullptr, false);
    ASSERT_EQ(left.size(), 3u);
    // The remaining entries keep their ids; they are not numbered again from 0.
    EXPECT_EQ(left[0]["id"], 1);
}

// A pause has to replace the schedule and not add to it: ten pauses of four reminders would
// otherwise leave forty.
TEST_F(RewardProgram, TenPausesLeaveFourReminders) {
    std::string lines;
    // The pauses fall at 2, 3 and so on up to 11 s, each with its resume half a second later.
    for (int i = 0; i < 10; ++i)
        lines += "at " + std::to_string(2 + i) + " pause\nat " + std::to_string(2 + i) + ".5 resume\n";
    run("", lines);
    std::ifstream in(dir / "data" / "notifications.json");
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]["id"], int(i));
}

}  // namespace
