/*
 * Plays matches in a simulated GameWorld and checks what the board, the scores, the stored
 * preferences, the sounds and the buzz do at chosen moments. Typically a test builds a world,
 * starts a match with a player count and a length, then moves on with runTo, whose times are
 * seconds since the countdown began. Two moments anchor the numbers: the clock starts at 3.5 s
 * and, in a 15 s match, runs out at 18.5 s. Many checks sit just before and just after such a
 * moment, so a change that comes too early or too late fails. Input is put in between the time
 * steps and judged after the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bus/ListenerManager.h"
#include "game/AudioManager.h"
#include "game/Constant.h"
#include "game/GameWorld.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/services/Vibration.h"

namespace tap_race {
namespace {

using testing::GameWorld;

// What the board shows at a moment of a match (seconds since its countdown began).
struct Moment {
    double t;
    const char* count;  // the countdown label
    bool clockShown;
    const char* clock;
    char colour;  // 'N' normal, 'H' warning, '-' not checked
};

// One match length with the moments to look at. A single world runs through the list from top to
// bottom, so the moments have to stand in rising order of time.
struct TimelineCase {
    int seconds;
    std::vector<Moment> moments;
};

class MatchTimeline : public ::testing::TestWithParam<TimelineCase> {};

// The 15 s and 30 s lists pin more than one warning threshold: near the end the even numbers take
// the warning colour and the odd ones stay normal. With 15 s, 4, 2 and 0 warn while 5, 3 and 1 do
// not; with 30 s, 10 is still normal and 8 is the first one listed that warns.
TEST_P(MatchTimeline, CountdownThenClockWithItsColours) {
    GameWorld world;
    world.startMatch(2, GetParam().seconds);
    ScreenMain* screen = world.screen();
    ASSERT_NE(screen, nullptr);
    tr::Text& count = *screen->timeUI->tmpCount;
    tr::Text& clock = *screen->scrTimer->tmpTime;
    for (const Moment& m : GetParam().moments) {
        world.runTo(m.t);
        SCOPED_TRACE("t = " + std::to_string(m.t));
        EXPECT_EQ(count.text(), m.count);
        // A wrong visibility ends the test here, because the text and colour checks below mean
        // nothing for a clock in the wrong state. While the clock is hidden its expected text is
        // not read, so those entries leave it empty.
        ASSERT_EQ(clock.gameObject().activeInHierarchy(), m.clockShown);
        if (!m.clockShown) continue;
        EXPECT_EQ(clock.text(), m.clock);
        if (m.colour != '-') {
            // The wanted colour comes from the timer's own fields, so a new palette does not break
            // the test; only the choice between the two is checked.
            tr::Color want = m.colour == 'H' ? screen->scrTimer->highlightClr : screen->scrTimer->normalClr;
            EXPECT_EQ(clock.color(), want);
        }
    }
}

// The clock starts at 3.5 s: at 3.5 + k + 0.25 it shows N - k.
INSTANTIATE_TEST_SUITE_P(Lengths, MatchTimeline,
                         ::testing::Values(TimelineCase{15,
                                                        {{0.25, "READY", false, "", '-'},
                                                         {0.75, "3", false, "", '-'},
                                                         {1.75, "2", false, "", '-'},
                                                         {2.75, "1", false, "", '-'},
                                                         {3.75, "", true, "15", 'N'},
                                                         {4.75, "", true, "14", 'N'},
                                                         {13.75, "", true, "5", 'N'},
                                                         {14.75, "", true, "4", 'H'},
                                                         {15.75, "", true, "3", 'N'},
                                                         {16.75, "", true, "2", 'H'},
                                                         {17.75, "", true, "1", 'N'},
                                                         {18.25, "", true, "1", 'N'},
                                                         {18.55, "", true, "0", 'H'}}},
                                           TimelineCase{30,
                                                        {{0.25, "READY", false, "", '-'},
                                                         {3.75, "", true, "30", 'N'},
                                                         {23.75, "", true, "10", 'N'},
                                                         {24.75, "", true, "9", 'N'},
                                                         {25.75, "", true, "8", 'H'},
                                                         {26.75, "", true, "7", 'N'},
                                                         {29.75, "", true, "4", 'H'},
                                                         {31.75, "", true, "2", 'H'},
                                                         {32.75, "", true, "1", 'N'},
                                                         {33.55, "", true, "0", 'H'}}}),
                         [](const auto& info) { return std::to_string(info.param.seconds) + "s"; });

// The state is sampled 0.05 s before and after both changes: 3.5 s, when play begins, and 3.5 + 15
// = 18.5 s, when it ends.
TEST(MatchFlow, StateFollowsTheCountdownAndTheClock) {
    GameWorld world;
    world.startMatch(2, 15);
    world.runTo(3.45);
    EXPECT_EQ(world.level().State, GameState::Start);
    world.runTo(3.55);
    EXPECT_EQ(world.level().State, GameState::In_Game);
    world.runTo(18.45);
    EXPECT_EQ(world.level().State, GameState::In_Game);
    world.runTo(18.55);
    EXPECT_EQ(world.level().State, GameState::End);
}

TEST(MatchFlow, EachDigitGrowsAndFadesACopy) {
    GameWorld world;
    world.startMatch(2, 15);
    tr::Text& effect = *world.screen()->timeUI->tmpEffect;
    // The first digit starts at 0.5 s. The alpha tolerance of 0.02 leaves room for one frame of
    // 1/60 s, which is about 0.0185 of the 0.9 s.
    world.runTo(0.5 + 0.45);  // half-way through the first digit's 0.9 s
    EXPECT_EQ(effect.text(), "3");
    EXPECT_NEAR(effect.rect().localScale().x, 1.75f, 0.03f);
    EXPECT_NEAR(effect.alpha(), 0.5f, 0.02f);
    // 1.45 s is 0.95 s after the digit's start and still before the next digit at 1.5 s, the short
    // gap in which the copy can be seen at rest.
    world.runTo(1.45);  // past the 0.9 s: back at rest
    EXPECT_FLOAT_EQ(effect.rect().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(effect.alpha(), 1.0f);
    world.runTo(3.6);
    EXPECT_EQ(effect.text(), "");
    EXPECT_FALSE(world.screen()->timeUI->gameObject().activeSelf());
}

// Three sounds for the digits 3, 2 and 1. Running on to 6.0 s takes in the start of play as well,
// so a count sound from READY or from the running clock would push the total above three.
TEST(MatchFlow, EachDigitSoundsOnce) {
    GameWorld world;
    auto& audio = dynamic_cast<tr::RecordingAudio&>(world.engine.audio());
    // Clearing comes before the match starts, so that whatever the world played while it was being
    // built is not searched.
    audio.clearEvents();
    world.startMatch(2, 15);
    world.runTo(6.0);
    int counts = 0;
    for (const tr::AudioEvent& e : audio.events())
        if (e.kind == tr::AudioEventKind::OneShot && e.clip.find("sound_count") != std::string::npos)
            ++counts;
    EXPECT_EQ(counts, 3);
}

// Being still in play is not enough: the clock must have kept running too. At 5.5 s it has counted
// for 2 s, so 15 has become 13; a paused match would still show a higher number.
TEST(MatchFlow, TheBackKeyChangesNothingDuringAMatch) {
    GameWorld world;
    world.startMatch(2, 15);
    world.runTo(5.0);
    world.ui.input().pressKey("escape");
    world.runTo(5.5);
    EXPECT_EQ(world.level().State, GameState::In_Game);
    EXPECT_FALSE(world.screen()->IsHide());
    EXPECT_EQ(world.screen()->scrTimer->tmpTime->text(), "13");
}

TEST(MatchFlow, PressesCountOnlyWhileTheMatchIsInPlay) {
    GameWorld world;
    world.startMatch(2, 15);
    world.runTo(1.0);
    world.tapZone(0);  // during the countdown
    world.runTo(5.0);
    // Checked well after play has begun, so a countdown tap that was merely held back and counted
    // later would show up here.
    EXPECT_EQ(world.score(0), 0);

    world.tapZone(0);
    world.tapZone(0);  // two fingers on one zone in one frame
    world.runTo(6.0);
    EXPECT_EQ(world.score(0), 2);
    EXPECT_EQ(world.counterText(0), "2");

    world.tapZone(0);
    world.tapZone(1);  // two players in one frame
    world.runTo(7.0);
    EXPECT_EQ(world.score(0), 3);
    EXPECT_EQ(world.score(1), 1);

    // 18.6 s is just past the end at 18.5 s, while the curtains are still moving. Zone 1 had one
    // point and must keep it.
    world.runTo(18.6);
    world.tapZone(1);  // after the time-out, through whatever covers the board
    world.runTo(20.0);
    EXPECT_EQ(world.score(1), 1);
}

// Keys q, p, z and m belong to zones 0, 1, 2 and 3. The second m shows that a repeated key counts
// again.
TEST(MatchFlow, EachZoneHasItsKey) {
    GameWorld world;
    world.startMatch(4, 15);
    world.runTo(4.0);
    for (const char* key : {"q", "p", "z", "m", "m"}) {
        world.ui.input().pressKey(key);
        // Some frames pass after every key, so the two presses of m are separate ones.
        world.step(4);
    }
    EXPECT_EQ(world.score(0), 1);
    EXPECT_EQ(world.score(1), 1);
    EXPECT_EQ(world.score(2), 1);
    EXPECT_EQ(world.score(3), 2);
}

// The listener is a plain function and cannot capture a local counter, so it counts in this
// variable. It outlives a test, which is why the test sets it to zero before registering.
int timeOuts = 0;
void countTimeOut(const InHouseSDK::Payload&) {
    ++timeOuts;
}

// Zone 1 gets three taps and zone 2 one, so the stored top score is 3. The key is the leaderboard
// name followed by the length, here "15", and the key for "30" must stay absent.
TEST(MatchFlow, TimeOutIsPublishedOnceAndTheTopScoreStoredForTheLength) {
    GameWorld world;
    timeOuts = 0;
    ListenerManager::Instance()->Register(ListenType::TIME_OUT, &countTimeOut);
    world.startMatch(3, 15);
    world.runTo(4.0);
    for (int i = 0; i < 3; ++i)
        world.tapZone(1);
    world.tapZone(2);
    world.runTo(5.0);
    // 6.5 s beyond the end, which gives a second time-out message the chance to arrive and be
    // counted.
    world.runTo(25.0);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(world.engine.prefs().getInt(std::string(Constant::PLAY_PREF_LEADERBOARD) + "15", -1), 3);
    EXPECT_FALSE(world.engine.prefs().hasKey(std::string(Constant::PLAY_PREF_LEADERBOARD) + "30"));
}

// The two curtains start half a board height below and above the centre and meet there 0.7 s
// later. At 0.35 s they have covered half of the way.
TEST(MatchFlow, CurtainsCloseOverTheBoardAndThenLeave) {
    GameWorld world;
    world.startMatch(2, 15);
    ScreenMain& screen = *world.screen();
    tr::RectTransform& bottom = screen.imgPurdah_1->rect();
    tr::RectTransform& top = screen.imgPurdah_2->rect();
    // Whole-number arithmetic: the height loses its fraction and so does the half, so a height of
    // 961.5 gives 480.
    float half = float(int(screen.gBlock->rect().size().y) / 2);
    world.runTo(18.5 + 1.0 / 60);
    EXPECT_TRUE(screen.gBlock->activeSelf());
    EXPECT_NEAR(bottom.localPosition().y, -half, half * 0.01f);
    EXPECT_NEAR(top.localPosition().y, half, half * 0.01f);
    world.runTo(18.5 + 0.35);
    EXPECT_NEAR(bottom.localPosition().y, -half / 2, half * 0.02f);
    EXPECT_NEAR(top.localPosition().y, half / 2, half * 0.02f);
    // 0.68 s and 0.72 s stand on both sides of the 0.7 s closing time. Afterwards the block is
    // switched off while the curtain's position stays at the closed value, 0.
    world.runTo(18.5 + 0.68);
    EXPECT_TRUE(screen.gBlock->activeSelf());
    world.runTo(18.5 + 0.72);
    EXPECT_FALSE(screen.gBlock->activeSelf());
    EXPECT_FLOAT_EQ(bottom.localPosition().y, 0);
}

TEST(MatchFlow, PlayAgainKeepsTheLayoutAndClearsTheCounts) {
    GameWorld world;
    world.startMatch(3, 15);
    world.runTo(4.0);
    world.tapZone(2);
    world.runTo(20.0);
    // Kept to compare addresses after the next start: the same player count must bring back the
    // same layout object, not a fresh one.
    Area* played = world.screen()->CurArea();
    ASSERT_EQ(world.score(2), 1);
    world.level().PlayAgain();
    world.step();
    EXPECT_EQ(world.score(2), 0);
    EXPECT_EQ(world.counterText(2), "0");
    EXPECT_FALSE(world.screen()->scrTimer->gameObject().activeSelf());
    // Going back to the setup does not start anything, so the state remains End until the next
    // match begins.
    EXPECT_EQ(world.level().State, GameState::End);

    world.startMatch(3, 15);
    EXPECT_EQ(world.screen()->CurArea(), played);
    EXPECT_EQ(world.zones().at(2)->Data()->Name, "C");
}

// The guard against a double start works per frame, not per match: the second call in the same
// frame leaves the match number at 1, while a call one frame later raises it to 2 although the
// first match has not ended.
TEST(MatchFlow, TwoStartsInOneFrameAreOneMatch) {
    GameWorld world;
    world.level().StartGame();
    world.level().StartGame();
    EXPECT_EQ(world.level().MatchNumber, 1);
    world.step();
    world.level().StartGame();  // a later frame: a new start, as the screens would ask
    EXPECT_EQ(world.level().MatchNumber, 2);
}

// Without a layout there are no zones to tap, yet the match must run through to End. The
// leaderboard key stays absent rather than being written with 0.
TEST(MatchFlow, NoLayoutForThePlayerCountGivesTopScoreZeroAndStillEnds) {
    GameWorld world;
    world.startMatch(5, 15);  // no designer layout has five zones
    EXPECT_EQ(world.screen()->CurArea(), nullptr);
    EXPECT_EQ(world.screen()->TopScore(), 0);
    world.runTo(20.0);
    EXPECT_EQ(world.level().State, GameState::End);
    EXPECT_FALSE(world.engine.prefs().hasKey(std::string(Constant::PLAY_PREF_LEADERBOARD) + "15"));
}

}  // namespace
}  // namespace tap_race

namespace tap_race {
namespace {

// A counted tap buzzes the phone unless the player switched the buzz off; the switch is stored.
TEST(MatchFlow, CountedTapsBuzzWhileTheBuzzIsOn) {
    struct Case {
        const char* stored;  // PLAY_PREF_VIBRATE before the start; "" for none
        int switches;        // SwitchVibrateState calls before the match
        long buzzes;         // of one tap in the countdown, two in play and one after the time-out
        int storedAfter;
    };
    // With nothing stored the buzz is on. One switch turns a stored 1 into 0 and a stored 0 into
    // 1. While it is on, the four taps of a match give two buzzes, since the countdown tap and the
    // late tap are not counted.
    for (Case c : {Case{"", 0, 2, 1}, Case{"1", 1, 0, 0}, Case{"0", 0, 0, 0}, Case{"0", 1, 2, 1}}) {
        // The preference is written while the world is being set up, before the game reads it. The
        // digit character is turned into its number, so "1" is stored as 1.
        testing::GameWorld world([&](tr::Prefs& prefs) {
            if (*c.stored) prefs.setInt(Constant::PLAY_PREF_VIBRATE, c.stored[0] - '0');
        });
        for (int i = 0; i < c.switches; ++i)
            AudioManager::Instance()->SwitchVibrateState();
        // The pulse counter is shared by the whole process and keeps what earlier rows added, so
        // only the difference is compared.
        long before = tr::Vibration::pulsesAsked();
        world.startMatch(2, 15);
        world.runTo(1.0);
        world.tapZone(0);
        world.runTo(5.0);
        world.tapZone(0);
        world.tapZone(1);
        world.runTo(6.0);
        world.runTo(18.6);
        world.tapZone(1);
        world.runTo(20.0);
        EXPECT_EQ(tr::Vibration::pulsesAsked() - before, c.buzzes) << "stored '" << c.stored << "'";
        // The default of 1 lets the first row pass whether the game left the key absent or wrote
        // the 1 itself.
        EXPECT_EQ(world.engine.prefs().getInt(Constant::PLAY_PREF_VIBRATE, 1), c.storedAfter);
        EXPECT_EQ(AudioManager::Instance()->IsVibrateOn(), c.storedAfter == 1);
    }
}

}  // namespace
}  // namespace tap_race

namespace tap_race::testing {
namespace {

// The label has to appear between 3.4 s and 3.55 s, around the start of play, and be gone between
// 3.9 s and 4.2 s. Its object exists from the match start on, so the pointer can be taken while it
// is still hidden.
TEST(MatchStart, GoShowsAsTheCountingStartsAndFadesAway) {
    struct Moment {
        double t;
        bool shown;
    } moments[] = {{3.4, false}, {3.55, true}, {3.9, true}, {4.2, false}};
    GameWorld world;
    world.startMatch(2, 15);
    tr::Text* go = world.screen()->tmpGo.get();
    ASSERT_NE(go, nullptr);
    for (const Moment& m : moments) {
        world.runTo(m.t);
        EXPECT_EQ(go->gameObject().activeInHierarchy(), m.shown) << "at " << m.t << " s";
        if (m.shown) {
            EXPECT_EQ(go->text(), "GO!");
        }
    }
}

}  // namespace
}  // namespace tap_race::testing
