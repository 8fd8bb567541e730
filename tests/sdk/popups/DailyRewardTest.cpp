// The daily reward made from its template as a host makes it, played through on the headless
// engine with a fixed wall clock: the three states and their layouts, the stored moment and flag,
// the countdown, the reveal with its timing, labels and sounds, the video offer, and the runs that
// must not lose or double a reward (quits, clocks moved back, repeated reward reports).

#include <gtest/gtest.h>

#include <chrono>

#include <set>

#include "platform/prefs/StoredPrefs.h"
#include "platform/ui/Text.h"
#include "sdk/core/ToastMessage.h"
#include "sdk/popups/RewardWorld.h"

namespace InHouseSDK::test {
namespace {

using Lines = std::vector<std::string>;
using State = DailyReward::State;

// The fixture is built anew for each test, so a test starts with its own device, while the starts
// made inside one test share that device and its preferences. Tests that loop over cases therefore
// clear the preferences whenever an earlier case has stored something.
class DailyRewardTest : public ::testing::Test {
  protected:
    // A missing node counts as inactive, so an expectation of false also holds when the node is
    // gone. The flag is the node's own and ignores its parents.
    bool active(const tr::Handle<tr::GameObject>& node) { return node && node->activeSelf(); }
    // A missing label yields a text that no caption equals, so the test reports a mismatch instead
    // of reading through a null handle.
    std::string text(const tr::Handle<tr::Text>& label) { return label ? label->text() : "<none>"; }

    RewardWorld rw;
};

TEST_F(DailyRewardTest, AHostMakesItWithOneCallInTheFrameworksLanguage) {
    const struct {
        int applyLang;
        const char* claim;
        const char* bonus;
    } cases[] = {{1, "OPEN GIFT", "BONUS GIFT!"}, {0, "MỞ QUÀ", "QUÀ THƯỞNG THÊM!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applyLang);
        rw.start(kNewYear2026, false, c.applyLang);
        DailyReward& popup = rw.open();
        EXPECT_EQ(popup.gameObject().name(), SConstant::NAME_SDK_DAILY_REWARD);
        EXPECT_EQ(popup.gameObject().parent(), rw.world.sdk().containerUI.get());
        EXPECT_FALSE(popup.IsHide());
        EXPECT_EQ(popup.defaultText, c.claim);
        EXPECT_EQ(text(popup.lblVideo), c.bonus);
        EXPECT_EQ(rw.reveal(popup).gameObject().name(), SConstant::NAME_SDK_REWARD_POPUP);
        EXPECT_FALSE(active(popup.pReward));
        // One of the template's gift boxes, and the template's interval and range.
        EXPECT_EQ(popup.sprBoxes.size(), 3u);
        // Membership is all that is compared, so the test does not depend on which box the popup
        // shows.
        EXPECT_NE(std::find(popup.sprBoxes.begin(), popup.sprBoxes.end(), popup.imgBox->sprite()),
                  popup.sprBoxes.end());
        // The other tests build on these three numbers: the six-hour countdowns, and amounts that
        // must lie between 20 and 50.
        EXPECT_EQ(popup.Interval(), std::chrono::hours(6));
        EXPECT_EQ(popup.minRewardValue, 20);
        EXPECT_EQ(popup.maxRewardValue, 50);
        // A second call brings the same popup back.
        popup.Hide();
        // Comparing addresses proves the hidden popup is reused; a second instance would split the
        // state between two popups.
        EXPECT_EQ(DailyReward::Create(), &popup);
        EXPECT_FALSE(popup.IsHide());
    }
}

TEST_F(DailyRewardTest, NothingOpensOverTheUpdateDialog) {
    // The configuration must be written before the start, because it is the copy that the next
    // start reads.
    rw.world.configure(Config{.forceOn = 1});
    SManager& sdk = rw.world.start();
    rw.world.step();
    EXPECT_TRUE(sdk.IsFocreUpdate);
    EXPECT_EQ(DailyReward::Create(), nullptr);
    // A null result alone would not rule out a popup that was built and then left on the layer, so
    // its children are searched as well.
    for (tr::GameObject* child : sdk.containerUI->children())
        EXPECT_EQ(child->getComponent<DailyReward>(), nullptr);
}

TEST_F(DailyRewardTest, FirstStartIsClaimableAndTheClaimStoresAMomentSixHoursAheadAndClearsTheVideoFlag) {
    rw.start();
    // Setting the flag to 1 first makes the 0 expected after the claim a real write. The later
    // read defaults to -1, which keeps an absent key apart from a stored 0.
    rw.world.prefs().setInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, 1);
    DailyReward& popup = rw.open();
    // Opening the popup must not store a moment by itself; that happens with the claim.
    EXPECT_EQ(rw.stored(), "<absent>");
    EXPECT_EQ(popup.CurrentState(), State::Claimable);
    EXPECT_TRUE(active(popup.pDaily));
    EXPECT_FALSE(active(popup.pVideoAds));

    rw.claimFree();
    std::string stored = rw.stored();
    // 2026-01-01T06:00:00Z and the tap's frames, in the local form with bit 63.
    EXPECT_EQ(stored.substr(0, 6), "-85843");
    // The prefix checked above is coarse: 639028440000000000 ticks of 100 ns less 2^63 gives
    // -8584343596854775808, whose first five digits change only about every 116 days. Reading the
    // text back gives the moment for the exact comparison.
    std::optional<DateTime> next = StoredDate::Read(stored);
    ASSERT_TRUE(next);
    auto ahead =
        std::chrono::duration_cast<std::chrono::milliseconds>(*next - StoredDate::FromUnixMillis(rw.clock()));
    EXPECT_LE(ahead.count(), 6 * kHour);
    // The clock runs on after the moment is stored. A tap steps three frames of a sixtieth of a
    // second, hence up to 50 ms less than the full interval.
    EXPECT_GE(ahead.count(), 6 * kHour - 50);
    EXPECT_EQ(rw.world.prefs().getInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, -1), 0);
    // The whole journal is compared, so this also shows that nothing is granted yet: the claim
    // starts the reveal, and payment waits for the second button.
    EXPECT_EQ(journal(), (Lines{"sound button", "sound unbox", "label s_reward_show_add"}));
    EXPECT_TRUE(active(popup.pReward));
    rw.world.step();
    EXPECT_EQ(popup.CurrentState(), State::VideoOffer);
    EXPECT_FALSE(active(popup.pDaily));
    EXPECT_TRUE(active(popup.pVideoAds));
}

TEST_F(DailyRewardTest, TheRevealShakesBurstsCountsAndThenOffersTheClaim) {
    rw.start();
    DailyReward& popup = rw.open();
    GetRewardPopup& reveal = rw.reveal(popup);
    rw.claimFree();
    // The amount is already held as unclaimed at the tap, long before the animation shows it. This
    // is what lets it survive a quit.
    int amount = reveal.Unclaimed();
    // These stop the test on failure, since the timing and the count below are computed from the
    // amount.
    ASSERT_GE(amount, 20);
    ASSERT_LE(amount, 50);
    tr::GameObject& box = *reveal.animatedGiftBox;
    EXPECT_EQ(box.getComponent<tr::Image>()->sprite(), popup.imgBox->sprite());

    // Frame by frame from the tap: the shake, the burst, the count, then the claim.
    const double start = rw.world.engine->time().time() - 3 * tr::Engine::kFixedStep;
    // Minus one means not seen yet, and each time is taken only at its first sighting. An event
    // that does not happen keeps -1 and fails the comparisons after the loop.
    double burstAt = -1, countedAt = -1, claimAt = -1;
    float biggest = 0;
    std::set<int> counted;
    // Five seconds is enough for the largest amount: 2.05 to the burst, 0.15 + 50 * 0.0333 for the
    // count and 0.23 to the button make about 4.1.
    while (claimAt < 0 && rw.world.engine->time().time() - start < 5.0) {
        rw.world.step();
        double t = rw.world.engine->time().time() - start;
        tr::Vec3 s = box.rect().localScale();
        // The limits hold for the shake only, so checking stops a little before the burst expected
        // at 2.05 s, when the box outgrows them.
        if (box.activeSelf() && t < 1.95) {
            float r = box.rect().rotation();
            EXPECT_TRUE(r >= -10 && r <= 10) << r;
            for (float v : {s.x, s.y, s.z})
                EXPECT_TRUE(v >= 0.9f && v <= 1.3f) << t << " " << v;
        }
        // A scale above 2 cannot belong to the shake, which stays within 1.3, so it marks the
        // burst.
        if (box.activeSelf() && s.x > 2 && burstAt < 0) burstAt = t;
        if (box.activeSelf()) biggest = std::max(biggest, s.x);
        if (active(reveal.reward)) {
            EXPECT_FALSE(box.activeSelf());
            // A number stays up for about two frames, and the set keeps it once. Skipped numbers
            // would leave the set smaller than the amount.
            counted.insert(std::stoi(reveal.rewardText->text()));
            if (countedAt < 0 && reveal.rewardText->text() == std::to_string(amount)) countedAt = t;
        }
        if (reveal.btnClaim->gameObject().activeSelf()) claimAt = t;
        // The claim time is set just above in the same pass, so these three demand that the
        // rewarding flag drops, and the congratulation and sunburst appear, in the very frame the
        // button does.
        EXPECT_EQ(reveal.isRewarding, claimAt < 0);
        EXPECT_EQ(active(reveal.congratsText), claimAt >= 0);
        EXPECT_EQ(active(reveal.sunburst), claimAt >= 0);
    }
    EXPECT_NEAR(burstAt, 2.05, 0.1);
    // Three quarters of the way to twenty times the size, about.
    EXPECT_GT(biggest, 10.0f);
    EXPECT_LT(biggest, 17.0f);
    EXPECT_EQ(counted.size(), size_t(amount)) << "every number from 1 shown";
    // With 20 the count should take 0.15 + 0.666 = 0.816 s after the burst, with 50 about 1.815 s,
    // so the length follows the amount drawn.
    EXPECT_NEAR(countedAt - burstAt, 0.15 + amount * 0.0333, 0.12);
    EXPECT_NEAR(claimAt - countedAt, 0.2 + 0.0333, 0.05);
    rw.world.step();
    EXPECT_EQ(reveal.rewardText->text(), std::to_string(amount));
    EXPECT_EQ(reveal.cacheValue, amount);
    EXPECT_EQ(rw.lines("sound reward").size(), 1u);

    // Emptied so that the exact comparison below covers the claim alone.
    journal().clear();
    rw.press("SDK_REWARD_POPUP/ButtonClaim");
    EXPECT_EQ(journal(),
              (Lines{"sound button", "granted " + std::to_string(amount), "label s_reward_claim"}));
    EXPECT_FALSE(active(popup.pReward));
    EXPECT_EQ(reveal.Unclaimed(), 0);
    // A second claim of the same reveal pays nothing.
    reveal.OnButtonClaim();
    EXPECT_TRUE(rw.lines("granted").size() == 1);
}

TEST_F(DailyRewardTest, ASecondShowOrAHideDuringTheRevealChangesNothingButTheLabel) {
    rw.start();
    DailyReward& popup = rw.open();
    GetRewardPopup& reveal = rw.reveal(popup);
    rw.claimFree();
    int amount = reveal.Unclaimed();
    // One second in, the box is still shaking, so both calls land in the middle of the reveal.
    rw.world.seconds(1.0);
    journal().clear();
    reveal.Show(7, "Sprites/DailyReward/gift_blue", false);
    reveal.Hide();
    // One label and no sound: the second show is recorded but starts no new animation.
    EXPECT_EQ(journal(), (Lines{"label s_reward_show"}));
    EXPECT_TRUE(reveal.isRewarding);
    EXPECT_TRUE(reveal.gameObject().activeSelf());
    EXPECT_FALSE(reveal.btnClaim->gameObject().activeSelf());
    rw.waitReveal();
    // The first reveal ran on, unchanged; the second amount is kept for later, not lost.
    EXPECT_EQ(reveal.rewardText->text(), std::to_string(amount));
    // With 30 revealed first, the text stays at 30 while 37 is owed.
    EXPECT_EQ(reveal.Unclaimed(), amount + 7);
    EXPECT_TRUE(reveal.btnClaim->gameObject().activeSelf());
    // The same call that was ignored during the reveal works once it has ended, and it also puts
    // the claim button away so that it is not left active for a later show.
    reveal.Hide();
    EXPECT_FALSE(reveal.gameObject().activeSelf());
    EXPECT_FALSE(reveal.btnClaim->gameObject().activeSelf());
}

TEST_F(DailyRewardTest, EveryAmountFromTwentyToFiftyOccurs) {
    rw.start(kNewYear2026, false);
    DailyReward& popup = rw.open();
    std::set<int> seen;
    // If the 31 values are equally likely, the chance that 3000 draws miss a given one is
    // (30/31)^3000, about 1 in 10^43, so the test does not fail by luck.
    for (int i = 0; i < 3000; ++i)
        seen.insert(popup.GetRandomReward());
    // 50 - 20 + 1 = 31, so both ends of the range must be reachable.
    EXPECT_EQ(seen.size(), 31u);
    EXPECT_EQ(*seen.begin(), 20);
    EXPECT_EQ(*seen.rbegin(), 50);
}

TEST_F(DailyRewardTest, TheCountdownShowsTheTimeLeftWithTheHoursInFull) {
    // The time left is in milliseconds: 5 hours, 3 minutes and 9 seconds are 18189000. The 25-hour
    // cases show that hours run past 23 instead of wrapping to a new day.
    const struct {
        int applyLang, intervalHours;
        std::int64_t left;
        const char* text;
    } cases[] = {
        {1, 6, 5 * kHour + 3 * 60000 + 9000, "REWARD IN 05:03:09"},
        {0, 6, 5 * kHour + 3 * 60000 + 9000, "ĐỢI 05:03:09"},
        {1, 6, 1000, "REWARD IN 00:00:01"},
        {1, 25, 25 * kHour, "REWARD IN 25:00:00"},
        {1, 25, 24 * kHour + 59 * 60000 + 59000, "REWARD IN 24:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rw.start(kNewYear2026, false, c.applyLang);
        // The cases share one device, and the moment stored by the previous claim would keep this
        // popup from being claimable.
        rw.world.prefs().deleteAll();
        DailyReward& popup = rw.open();
        // Set before the claim, because the claim stores the next moment from it. A longer wait
        // than the interval would also be cut to the interval, so 25 hours left needs an interval
        // of 25.
        popup.rewardIntervalHours = c.intervalHours;
        popup.OnButtonReward();
        // Marking the video as used skips the offer, which would otherwise take the place of the
        // countdown.
        popup.SetWatchVideoAds(true);
        std::int64_t due = rw.clock() + c.intervalHours * kHour;
        // As read in the next frame, one step of real time later.
        rw.setClock(due - c.left - 17);
        rw.world.step();
        EXPECT_EQ(popup.CurrentState(), State::Waiting);
        EXPECT_EQ(text(popup.lblDaily), c.text);
        EXPECT_TRUE(active(popup.pDaily));
        EXPECT_FALSE(active(popup.pVideoAds));
    }
}

// The claim stores New Year plus six hours. At 72 hours back 78 remain, and two hours later 76,
// and both show as six. The next step forward shows three hours, so the cut applies to the reading
// and leaves the stored moment alone; a moment rewritten in the past would be claimable by then.
TEST_F(DailyRewardTest, AClockMovedBackAfterAClaimLocksTheRewardForOneIntervalAtMost) {
    rw.start(kNewYear2026, false);
    DailyReward& popup = rw.open();
    popup.OnButtonReward();
    popup.SetWatchVideoAds(true);
    const struct {
        std::int64_t clock;
        State state;
        const char* text;
    } moves[] = {
        {kNewYear2026 - 72 * kHour, State::Waiting, "REWARD IN 06:00:00"},
        {kNewYear2026 - 72 * kHour + 2 * kHour, State::Waiting, "REWARD IN 06:00:00"},
        {kNewYear2026 + 3 * kHour, State::Waiting, "REWARD IN 03:00:00"},
        {kNewYear2026 + 6 * kHour + 1000, State::Claimable, nullptr},
    };
    for (const auto& m : moves) {
        rw.setClock(m.clock);
        rw.world.step();
        EXPECT_EQ(popup.CurrentState(), m.state) << m.clock;
        // The last row has no countdown text; its label is compared with the claim caption after
        // the loop.
        if (m.text) {
            EXPECT_EQ(text(popup.lblDaily), m.text);
        }
    }
    EXPECT_EQ(text(popup.lblDaily), popup.defaultText);
}

TEST_F(DailyRewardTest, AStoredTextThatIsNoMomentCanBeClaimedAtOnce) {
    // The last text is a valid number, but without bit 63 it leaves 4611686018427387903 ticks,
    // past the year 14000 and beyond what a date can hold.
    for (const char* stored : {"", "soon", "12:00", "-4611686018427387905"}) {
        SCOPED_TRACE(stored);
        rw.start(kNewYear2026, false);
        // Preferences are reached through the engine, so this has to come after the start, and
        // before the popup opens and reads them.
        rw.world.prefs().setString(SConstant::PLAY_PREF_DAILY_TIME, stored);
        DailyReward& popup = rw.open();
        EXPECT_EQ(popup.CurrentState(), State::Claimable);
        // The unreadable text falls back to the current moment, which makes the reward due at
        // once.
        EXPECT_EQ(popup.NextRewardTime(), StoredDate::FromUnixMillis(rw.clock()));
    }
}

TEST_F(DailyRewardTest, TheMomentAndTheVideoFlagAreCommittedWhenWritten) {
    rw.start(kNewYear2026, false);
    DailyReward& popup = rw.open();
    popup.SetWatchVideoAds(true);
    popup.StoreNextRewardTime(StoredDate::FromUnixMillis(kNewYear2026 + kHour));
    // Once the store's writer has committed them (moments later, never in the frame), another
    // connection to the same store, as after a crash, sees both.
    ASSERT_TRUE(rw.world.prefs().waitUntilStored(std::chrono::seconds(10)));
    // Opened on the same folder while the first store is still open, so the values must come from
    // the disk and not from that store's memory.
    std::unique_ptr<tr::Prefs> other = tr::testing_prefs::openStoredPrefs(rw.world.data());
    EXPECT_EQ(other->getInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, 0), 1);
    EXPECT_EQ(StoredDate::Read(other->getString(SConstant::PLAY_PREF_DAILY_TIME, "")),
              StoredDate::FromUnixMillis(kNewYear2026 + kHour));
}

TEST_F(DailyRewardTest, AQuitBeforeTheClaimLosesNoAmountAndGivesNoSecondFreeReward) {
    // Quit during the shake, and quit with the claim button on screen.
    for (double quitAfter : {1.0, 4.5}) {
        SCOPED_TRACE(quitAfter);
        rw.start();
        rw.world.prefs().deleteAll();
        GetRewardPopup& first = rw.reveal(rw.open());
        rw.claimFree();
        // Copied now, because the popup behind the reference is destroyed with the engine when the
        // world stops.
        int amount = first.Unclaimed();
        rw.world.seconds(quitAfter);
        rw.world.stop();
        // The run quit at 4.5 s has finished its reveal and may have asked for an interstitial;
        // the counters start over so that the zero below speaks for the second start.
        rw.ads = {};

        // One hour later is well inside the six-hour interval, so a free reward offered here would
        // be a second one.
        rw.start(kNewYear2026 + kHour);
        DailyReward& popup = rw.open();
        GetRewardPopup& again = rw.reveal(popup);
        // Opening the popup is enough to start the reveal of the kept amount; no button is
        // pressed.
        EXPECT_TRUE(again.isRewarding);
        EXPECT_EQ(rw.lines("label"), (Lines{"label s_reward_show"}));
        rw.waitReveal();
        EXPECT_EQ(again.rewardText->text(), std::to_string(amount));
        // The revealed-again amount brings no interstitial.
        EXPECT_EQ(rw.ads.interstitials, 0);
        rw.press("SDK_REWARD_POPUP/ButtonClaim");
        EXPECT_EQ(rw.lines("granted"), (Lines{"granted " + std::to_string(amount)}));
        // The interrupted claim still counts as this interval's free reward, so the video offer is
        // what comes next.
        EXPECT_EQ(popup.CurrentState(), State::VideoOffer);
        // Nothing left to reveal at the next show.
        popup.Hide();
        popup.Show({});
        EXPECT_FALSE(active(popup.pReward));
    }
}

TEST_F(DailyRewardTest, TheFreeRevealEndsWithAnInterstitialRequestAndTheVideoRevealWithNone) {
    rw.start();
    DailyReward& popup = rw.open();
    GetRewardPopup& reveal = rw.reveal(popup);
    rw.claimFree();
    rw.waitReveal();
    EXPECT_EQ(rw.ads.interstitials, 1);
    rw.press("SDK_REWARD_POPUP/ButtonClaim");
    rw.world.seconds(0.5);

    journal().clear();
    rw.press("Panel/VideoAds/ButtonVideo");
    EXPECT_EQ(rw.ads.videos, 1);
    EXPECT_EQ(rw.world.prefs().getInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, 0), 1);
    EXPECT_TRUE(reveal.isRewarding);
    rw.waitReveal();
    EXPECT_EQ(rw.ads.interstitials, 1);
    EXPECT_EQ(rw.lines("label"), (Lines{"label s_reward_video", "label ads_rw_neta", "label s_reward_show"}));
    // The amount of the finished reveal is read before the claim, to compare with what is granted.
    int amount = reveal.cacheValue;
    rw.press("SDK_REWARD_POPUP/ButtonClaim");
    EXPECT_EQ(rw.lines("granted"), (Lines{"granted " + std::to_string(amount)}));
    // The video used up this interval's offer: the countdown runs.
    rw.world.step();
    EXPECT_EQ(popup.CurrentState(), State::Waiting);
    // The clock ran during both reveals, so some seconds are gone; leaving out the last digit
    // accepts 05:59:50 to 05:59:59.
    EXPECT_EQ(text(popup.lblDaily).rfind("REWARD IN 05:59:5", 0), 0u) << text(popup.lblDaily);
}

TEST_F(DailyRewardTest, OnlyARewardedVideoOfThisPopupPaysAndOnlyOnce) {
    rw.start();
    DailyReward& popup = rw.open();
    GetRewardPopup& reveal = rw.reveal(popup);
    // The free reward is taken and claimed first, so that amounts seen later can only come from a
    // video.
    popup.OnButtonReward();
    rw.waitReveal();
    reveal.OnButtonClaim();
    SListenerManager& bus = *SListenerManager::Instance();
    SAdsManager& ads = *SAdsManager::Instance();

    // Another code, a reward that was not earned, a payload of the wrong kind: nothing.
    ads.RewardCode = "test";
    bus.Broadcast(SListenType::ADS_VIDEO_REWARDED, true);
    ads.RewardCode = SConstant::VIDEO_REWARDED_CODE_DAILY;
    bus.Broadcast(SListenType::ADS_VIDEO_REWARDED, false);
    // The handler expects a bool; an integer 1 must not be taken for true.
    bus.Broadcast(SListenType::ADS_VIDEO_REWARDED, std::int32_t(1));
    EXPECT_FALSE(active(popup.pReward));

    popup.OnButtonVideo();
    rw.world.step(2);
    // What the one accepted video added; the reports repeated during the reveal and after it must
    // leave it as it is.
    int banked = reveal.Unclaimed();
    EXPECT_GE(banked, 20);
    // The network reports the same show again: it does not pay twice.
    bus.Broadcast(SListenType::ADS_VIDEO_REWARDED, true);
    rw.waitReveal();
    bus.Broadcast(SListenType::ADS_VIDEO_REWARDED, true);
    EXPECT_EQ(reveal.Unclaimed(), banked);
    // Whole lines are compared, so the free reward's label ending in _add is not counted.
    EXPECT_EQ(journalCount("label s_reward_show"), 1);
}

TEST_F(DailyRewardTest, WithoutAReadyVideoAToastSaysSoAndTheOfferStays) {
    const struct {
        int applyLang;
        const char* toast;
    } cases[] = {{1, "Video Ads isn't loaded."}, {0, "Quảng cáo vẫn chưa được tải."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        rw.start(kNewYear2026, false, c.applyLang);
        rw.world.prefs().deleteAll();
        DailyReward& popup = rw.open();
        popup.OnButtonReward();
        rw.waitReveal();
        rw.reveal(popup).OnButtonClaim();
        rw.world.step();
        journal().clear();
        rw.press("Panel/VideoAds/ButtonVideo");
        // The button sound alone: without a video no label is recorded.
        EXPECT_EQ(journal(), (Lines{"sound button"}));
        ToastMessage* toast = rw.world.sdk().pToast.get();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->lblMess->text(), c.toast);
        // It rises 300 units in 2 s.
        tr::GameObject& strip = *toast->pContainer;
        EXPECT_TRUE(strip.activeInHierarchy());
        rw.world.seconds(1.0);
        // Half the way in half the time, as the rise is linear. It moves 2.5 units a frame, so the
        // tolerance covers about two frames.
        EXPECT_NEAR(strip.rect().localPosition().y, toast->defaultPosY + 150, 6);
        rw.world.seconds(1.0);
        EXPECT_NEAR(strip.rect().localPosition().y, toast->defaultPosY + 300, 6);
        EXPECT_EQ(popup.CurrentState(), State::VideoOffer);
        EXPECT_EQ(rw.world.prefs().getInt(SConstant::PLAY_PREF_DAILY_TIME_VIDEO_ADS, 0), 0);
    }
}

TEST_F(DailyRewardTest, TheClaimCanBeTakenAgainOnceTheIntervalHasPassed) {
    rw.start(kNewYear2026, false);
    DailyReward& popup = rw.open();
    popup.OnButtonReward();
    rw.waitReveal();
    rw.reveal(popup).OnButtonClaim();
    rw.world.step();
    journal().clear();
    popup.OnButtonReward();
    // Pressed before the interval has passed, the button sounds but starts no reveal.
    EXPECT_EQ(journal(), (Lines{"sound button"}));

    rw.setClock(kNewYear2026 + 6 * kHour + 5000);
    rw.world.step();
    EXPECT_EQ(popup.CurrentState(), State::Claimable);
    EXPECT_TRUE(active(popup.pDaily));
    EXPECT_FALSE(active(popup.pVideoAds));
    EXPECT_EQ(text(popup.lblDaily), "OPEN GIFT");
    rw.claimFree();
    rw.waitReveal();
    rw.press("SDK_REWARD_POPUP/ButtonClaim");
    // The journal was emptied after the first claim, so this one line belongs to the second.
    EXPECT_EQ(rw.lines("granted").size(), 1u);
}

// One cycle goes to +10 in one second, to -20 in two, back to 0 in one and rests for half a
// second. At 2.0 s that gives 10 - 15 = -5, and 5.5 s is one second into the second cycle, so +10
// again.
TEST_F(DailyRewardTest, TheOfferLabelsWobbleInFourAndAHalfSecondCycles) {
    rw.start(kNewYear2026, false);
    DailyReward& popup = rw.open();
    tr::RectTransform& label = popup.lblDaily->rect();
    float x0 = popup.posText.x;
    const struct {
        double at;
        float dx;
    } wobble[] = {{0.5, 5}, {1.0, 10}, {2.0, -5}, {3.0, -20}, {3.5, -10}, {4.0, 0}, {4.25, 0}, {5.5, 10}};
    double elapsed = 0;
    for (const auto& w : wobble) {
        // The table holds times since the start, so only the difference to the previous row is
        // stepped.
        rw.world.seconds(w.at - elapsed);
        elapsed = w.at;
        EXPECT_NEAR(label.localPosition().x - x0, w.dx, 0.6f) << w.at;
    }
    popup.Hide();
    // Hiding must restore the exact resting place and end the tween, which is found by the label's
    // instance id; otherwise the next show could begin off centre.
    EXPECT_EQ(label.localPosition().x, x0);
    EXPECT_EQ(rw.world.engine->tweens().isTweening(std::to_string(popup.lblDaily->instanceId())), false);
}

}  // namespace
}  // namespace InHouseSDK::test
