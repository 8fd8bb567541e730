// The console's thin commands against the real framework: the suggest, rate and force-update
// popups, the forced rate prompt, the score read-back, and the two ads, each checked by what it
// does on screen, in the stores or on the bus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/GamesServices.h"
#include "platform/services/LeaderboardDb.h"
#include "platform/services/SqliteGamesService.h"
#include "sdk/ads/AdsWorld.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/LogCapture.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataManager.h"
#include "sdk/popups/ForceDialog.h"
#include "sdk/popups/InfoPopup.h"
#include "sdk/popups/RatePopUp.h"
#include "sdk/popups/SuggestPopup.h"
#include "sdk/services/SGameCenter.h"
#include "sdk/services/SuggestServer.h"

namespace InHouseSDK::test {
namespace {

// An unknown command is recorded as a failure and gives nullopt, so the ASSERT_TRUE around a call
// stops the test there. A command with nothing to show must still return an engaged value to pass.
std::optional<CheatValue> runCommand(const std::string& name) {
    SCheatTool* tool = SCheatTool::Instance();
    EXPECT_NE(tool, nullptr);
    const CheatMethod* m = tool ? tool->GetMethodInfo(name) : nullptr;
    EXPECT_NE(m, nullptr) << name;
    return m ? tool->Run(*m, {}) : std::nullopt;
}

// A popup counts as showing only if it exists, is not marked hidden and has no inactive parent.
// Null gives false, so popups that were never made can be passed in.
bool showing(const SDKBasePopup* popup) {
    return popup && !popup->IsHide() && popup->gameObject().activeInHierarchy();
}

TEST(CheatFrameworkCommands, RateAndForceUpdateOpenTheirPopupsOverTheOthers) {
    SdkWorld world;
    SManager& sdk = world.start();
    // Opened first so that the rate popup has another one to hide. The rate popup plays the same
    // part for the force-update popup below.
    ASSERT_TRUE(runCommand("ShowInfo"));
    ASSERT_TRUE(runCommand("ShowRate"));
    world.step();
    ASSERT_TRUE(showing(sdk.pRate.get()));
    EXPECT_EQ(sdk.pRate->gameObject().name(), SConstant::NAME_SDK_RATE_POPUP);
    EXPECT_FALSE(showing(sdk.pInfo.get())) << "every other framework popup is hidden";
    ASSERT_TRUE(runCommand("ShowForceUpdate"));
    world.step();
    ASSERT_TRUE(showing(sdk.pForce.get()));
    EXPECT_EQ(sdk.pForce->gameObject().name(), SConstant::NAME_SDK_FOCRE_POPUP);
    EXPECT_FALSE(showing(sdk.pRate.get()));
}

TEST(CheatFrameworkCommands, RateInAppPromptsEvenAfterARatingButOncePerRun) {
    SdkWorld world;
    SManager& sdk = world.start();
    // The player rated during this run: the game's own prompt stays away, the forced one does not.
    SDataManager::Instance()->DoneRatedApp();
    // The unforced request, as the game makes it, which the rating just stored must silence.
    sdk.RateUs(false);
    world.step();
    EXPECT_FALSE(showing(sdk.pRate.get()));
    ASSERT_TRUE(runCommand("RateInApp"));
    world.step();
    ASSERT_TRUE(showing(sdk.pRate.get()));
    EXPECT_TRUE(sdk.IsRated);
    // Hidden by hand, so that a popup seen after the second command could only come from that
    // command.
    sdk.pRate->Hide();
    ASSERT_TRUE(runCommand("RateInApp"));
    world.step();
    EXPECT_FALSE(showing(sdk.pRate.get())) << "the run's one prompt is used up";

    // A run that begins with the rated flag stored never prompts, forced or not.
    SManager& next = world.start();
    ASSERT_TRUE(next.IsRated);
    ASSERT_TRUE(runCommand("RateInApp"));
    world.step();
    EXPECT_FALSE(showing(next.pRate.get()));
}

TEST(CheatFrameworkCommands, ShowSuggestShowsTheReadyGameOrNothing) {
    SuggestWorld w;
    Config c;
    c.suggest = suggestSection({{"pairs", "image", "", "Textures/Suggest/bubble_pairs", 1, "Bubble Pairs"}});
    // One game is on offer, and its title in the section is what the popup's name label must show
    // further down.
    SManager& sdk = w.start(c);
    ASSERT_TRUE(runCommand("ShowSuggest"));
    w.world.step();
    // The cast gives null for a popup of another type, which showing() turns into a failed
    // assertion before the label is read.
    auto* popup = dynamic_cast<SuggestPopup*>(sdk.pSuggest.get());
    ASSERT_TRUE(showing(popup));
    EXPECT_EQ(popup->gameObject().name(), SConstant::NAME_SDK_SUGGEST_POPUP);
    EXPECT_EQ(popup->lblNameGame->text(), "Bubble Pairs");

    SManager& off = w.start(Config{});  // cross-promotion off: no game is ready
    ASSERT_TRUE(runCommand("ShowSuggest"));
    w.world.step();
    EXPECT_FALSE(showing(off.pSuggest.get()));
}

TEST(CheatFrameworkCommands, LoadScoreAtGameCenterLogsThePlayersScoreOnTheConfiguredBoard) {
    SdkWorld world;
    Config c;
    c.gameCenterOn = 1;
    world.configure(c);
    {
        // The scores go in before the framework starts, and the block closes this handle first.
        // The two boards hold different scores, so reading 42 and not 7 shows which board the
        // command asked for.
        auto db = tr::LeaderboardDb::open(world.data());
        ASSERT_NE(db, nullptr);
        db->reportScore("Ana", "tap_race.top.15s", 42, 1);
        db->reportScore("Ana", "tap_race.top.30s", 7, 2);
    }
    SManager& sdk = world.start();
    ASSERT_NE(sdk.Center(), nullptr);
    // Sign-in goes in order: activate the centre, let a frame pass, submit the name, let another
    // pass. The score can be asked for only once IsInitialized holds.
    sdk.Center()->ActiveGameCenter();
    world.step();
    static_cast<tr::SqliteGamesService&>(*tr::GamesServices::current()).submitSignIn("Ana");
    world.step();
    ASSERT_TRUE(sdk.Center()->IsInitialized());
    // Capturing starts after sign-in, so the counts cover the command alone. The second count, on
    // the shorter text, rules out a further line with another score.
    LogCapture log;
    ASSERT_TRUE(runCommand("LoadScoreAtGameCenter"));
    world.step(3);
    EXPECT_EQ(log.count(tr::LogLevel::Info, " RetrieveScore : 42"), 1);
    EXPECT_EQ(log.count(tr::LogLevel::Info, "RetrieveScore"), 1);

    // The new configuration takes effect at the next start, whose Center() is then null.
    world.configure(Config{});  // no leaderboard component: nothing happens, and nothing fails
    ASSERT_EQ(world.start().Center(), nullptr);
    LogCapture quiet;
    EXPECT_TRUE(runCommand("LoadScoreAtGameCenter"));
    world.step(3);
    EXPECT_EQ(quiet.count(tr::LogLevel::Info, "RetrieveScore"), 0);
    EXPECT_EQ(quiet.errors(), 0);
}

TEST(CheatFrameworkCommands, TheInterstitialIgnoresTheChanceAndTheVideoCarriesTheCodeTest) {
    AdsWorld ads;
    // A chance of -1 lets no interstitial through that asks for it.
    SAdsManager& m = ads.start(
        AdsConfig{.netB = 0, .interOrder = R"(["neta"])", .rewardOrder = R"(["neta"])", .frequency = -1});
    // Both ads must be loaded before anything is shown; otherwise the missing overlay below could
    // mean an ad that was not ready, not one held back by the chance.
    ASSERT_TRUE(ads.until([&] { return m.IsReadyIntersitital() && m.IsReadyRewarded(); }));
    // Passing true asks for the chance, and -1 refuses it. The command run next must show the same
    // ad in spite of that.
    m.ShowInterstitial(true);
    EXPECT_EQ(ads.overlay("SIM_AD_INTERSTITIAL"), nullptr);
    ASSERT_TRUE(runCommand("ShowAdsInterstitial"));
    ASSERT_TRUE(ads.until([&] { return !ads.events().empty(); }));
    EXPECT_NE(ads.overlay("SIM_AD_INTERSTITIAL"), nullptr);
    EXPECT_EQ(ads.events(), std::vector<std::string>{"inter_show"});
    // The closing event has to arrive before the video is asked for, so the two ads do not overlap
    // and the order of events stays fixed.
    ads.world.seconds(3.1);  // it closes by itself when headless
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 2; }));

    ASSERT_TRUE(runCommand("ShowAdsReward"));
    EXPECT_EQ(m.RewardCode, "test");
    // Two interstitial events and four video events make six. The whole list is compared, so an
    // extra, missing or reordered event fails, and the reward must come after the close.
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 6; }));
    EXPECT_EQ(ads.events(),
              (std::vector<std::string>{"inter_show", "inter_close", "video_showing", "video_finished",
                                        "video_closed", "video_rewarded true"}));
    EXPECT_EQ(ads.labels(), (std::vector<std::string>{"ads_in_neta", "ads_rw_neta"}));
}

}  // namespace
}  // namespace InHouseSDK::test
