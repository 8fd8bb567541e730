/*
 * Plays short matches with chosen scores and checks the results popup that follows: ranking,
 * winners, tap rates, timed entrance, board preview, buttons, the condition for asking for an
 * interstitial, and the layout at several window sizes. FinishMatch is the usual way in; it taps
 * the zones until the scores are reached, ends the match and stops in the frame where the popup
 * opens, from which the times given to world.at count. Tests reuse a world for a second match by
 * pressing Again first, since that hides the popup and lets FinishMatch notice its next opening.
 * The managers are singletons, so two worlds must not live at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/DataManager.h"
#include "game/PopupChoose.h"
#include "game/PopupOver.h"
#include "game/PopupWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SManager.h"

namespace tap_race {
namespace {

using testing::PopupWorld;

// Plays a match whose zones end on `scores` (real taps, one per zone per round), ends it and
// returns the results popup once it opens; that frame is the world's t = 0.
PopupOver* FinishMatch(PopupWorld& world, const std::vector<int>& scores) {
    world.startMatch(int(scores.size()), 15);
    // Play begins at 3.5 s, and taps before that would not count.
    world.runTo(3.6);
    int most = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    // One round gives a tap to every zone that still needs one. For scores 20 and 14 there are 20
    // rounds, and the second zone sits out the last 6. Two frames between rounds keep a zone's
    // taps apart.
    for (int round = 0; round < most; ++round) {
        for (size_t i = 0; i < scores.size(); ++i)
            if (round < scores[i]) world.tapZone(int(i));
        world.step(2);
    }
    // Ends the match directly instead of waiting for the clock, which still has most of its 15
    // seconds left for small scores.
    world.level().TimeOut();
    PopupOver* over = nullptr;
    // After an earlier match in the same world the popup already exists but is hidden, so finding
    // it is not enough; it must also be open.
    world.stepUntil([&] {
        over = world.uiManager().GetExistPopup<PopupOver>();
        return over && !over->IsHide();
    });
    return over;
}

// Looks at the node's own switch and not at its parents, so a node that is on inside a hidden
// parent still reads as shown. Null reads as not shown.
bool Shown(const tr::GameObject* node) {
    return node && node->activeSelf();
}

// The badges in use, in child order. The image that serves as the pattern for copies is a child of
// the same node and is left out even if it is active.
std::vector<tr::GameObject*> Badges(const PopupOver& over) {
    std::vector<tr::GameObject*> out;
    for (tr::GameObject* child : over.gWinner->children())
        if (child->activeSelf() && child != &over.imgName->gameObject()) out.push_back(child);
    return out;
}

// Goes through the data manager's singleton, so a world has to exist when this is called.
GameConfig& Config() {
    return *DataManager::Instance()->Config;
}

// Expected results for one set of scores. A bar is the score divided by the best one, so 14
// against 20 gives 0.7. When nobody tapped the bars are 0 rather than a division by zero. Equal
// scores keep player order, so 5, 9, 9, 2 ranks as B, C, A, D. It is a draw only if all are equal:
// 12, 12, 7 has two winners.
struct RankingCase {
    std::vector<int> scores;  // A, B, C, D
    std::string rows;         // the players of the rows, top down
    std::vector<float> bars;
    bool draw;
    std::string winners;  // whose badges, in order
};

// Lets GoogleTest name a failing case by its scores and expected row order.
void PrintTo(const RankingCase& c, std::ostream* os) {
    for (int v : c.scores)
        *os << v << " ";
    *os << "-> " << c.rows;
}

class Ranking : public ::testing::TestWithParam<RankingCase> {};

TEST_P(Ranking, RowsFollowTheCountsAndTheStatusNamesTheWinners) {
    const RankingCase& c = GetParam();
    PopupWorld world;
    PopupOver* over = FinishMatch(world, c.scores);
    ASSERT_NE(over, nullptr);
    // 2.3 s is just after the buttons, the last part of the entrance, have come in, so all rows
    // show their names and counts.
    world.at(2.3);

    ASSERT_EQ(over->curScores.size(), c.rows.size());
    // The popup has a fixed set of rows, more than some matches need. The loop goes over the whole
    // set to make sure that the spare ones are switched off.
    for (size_t i = 0; i < over->scores.size(); ++i) {
        UserScore& row = *over->scores[i];
        SCOPED_TRACE("row " + std::to_string(i));
        ASSERT_EQ(row.gameObject().activeSelf(), i < c.rows.size());
        if (i >= c.rows.size()) continue;
        // Turns the letter back into the zone's index, so for row "B" the expected name colour and
        // score are those of zone 1.
        int id = c.rows[i] - 'A';
        EXPECT_EQ(row.tmpName->text(), std::string(1, c.rows[i]));
        EXPECT_EQ(row.tmpName->color(), Config().NameColor(id));
        EXPECT_EQ(row.tmpScore->text(), std::to_string(c.scores[size_t(id)]));
        EXPECT_TRUE(Shown(&row.tmpName->gameObject()) && Shown(&row.tmpScore->gameObject()));
        EXPECT_NEAR(row.slProgess->value(), c.bars[i], 1e-6);
        if (i > 0) {  // stacked top down in ranking order
            // Screen y grows downwards, so a better rank has the smaller y.
            EXPECT_LT(world.ui.events().screenCentre(over->scores[i - 1]->gameObject()).y,
                      world.ui.events().screenCentre(row.gameObject()).y);
        }
    }

    EXPECT_EQ(over->tmpStatus->text(), c.draw ? "DRAW" : "WINNER");
    EXPECT_EQ(over->tmpStatus->color(), Config().StatusColor(c.draw ? 1 : 0));
    EXPECT_EQ(Shown(over->gWinner.get()), !c.draw);
    // A draw expects an empty winner list, and so no badges. Otherwise the badges must carry the
    // winners' images in player order.
    std::vector<tr::GameObject*> badges = Badges(*over);
    ASSERT_EQ(badges.size(), c.winners.size());
    for (size_t i = 0; i < badges.size(); ++i)
        EXPECT_EQ(badges[i]->getComponent<tr::Image>()->sprite(), Config().nameSprite(c.winners[i] - 'A'));

    // The board's own list keeps player order for the next match.
    for (size_t i = 0; i < world.zones().size(); ++i)
        EXPECT_EQ(world.zones()[i]->Data()->Id, int(i));
}

INSTANTIATE_TEST_SUITE_P(
    Matches, Ranking,
    ::testing::Values(RankingCase{{20, 14}, "AB", {1.0f, 0.7f}, false, "A"},
                      RankingCase{{10, 10}, "AB", {1.0f, 1.0f}, true, ""},
                      RankingCase{{5, 9, 9, 2}, "BCAD", {1.0f, 1.0f, 5 / 9.0f, 2 / 9.0f}, false, "BC"},
                      RankingCase{{12, 12, 7}, "ABC", {1.0f, 1.0f, 7 / 12.0f}, false, "AB"},
                      RankingCase{{0, 0, 0}, "ABC", {0, 0, 0}, true, ""}));

// The larger group of winners comes first on purpose: it forces copies to be made, and the single
// winner of the second match must then be served from them.
TEST(Results, BadgesAreReusedAndCopiedOnlyWhenMoreAreNeeded) {
    PopupWorld world;
    PopupOver* over = FinishMatch(world, {4, 4, 4, 1});
    ASSERT_NE(over, nullptr);
    world.at(2.3);
    EXPECT_EQ(Badges(*over).size(), 3u);
    int children = over->gWinner->childCount();

    // Hides the popup. Without this, the wait in the next FinishMatch would be satisfied at once
    // by the results still on screen.
    over->OnClickedAgainButton();
    over = FinishMatch(world, {2, 6});
    world.at(2.3);
    ASSERT_EQ(Badges(*over).size(), 1u);
    EXPECT_EQ(Badges(*over)[0]->getComponent<tr::Image>()->sprite(), Config().nameSprite(1));
    // The number of children is unchanged, so nothing was copied or destroyed; two of the three
    // badges are merely switched off.
    EXPECT_EQ(over->gWinner->childCount(), children);
    // The pattern image itself stays hidden, and only its copies appear as badges.
    EXPECT_FALSE(over->imgName->gameObject().activeSelf());
}

struct RateCase {
    int count, seconds;
    std::string text;
};

TEST(Results, TapsPerSecondReadToOneDecimalWithAHalfRoundedUp) {
    // 7 taps in 15 s are 0.467, shown as 0.5. The exact halves are the hard rows: 1 in 20 s is
    // 0.05 and must give 0.1, 3 in 20 s is 0.15 and must give 0.2, though 0.15 as a double lies
    // slightly below the half and plain printing would give 0.1. A length of zero or less gives an
    // empty text instead of a division.
    const RateCase cases[] = {
        {0, 15, "0.0/s"},      {7, 15, "0.5/s"}, {20, 15, "1.3/s"},  {435, 15, "29.0/s"},
        {1, 20, "0.1/s"},      {3, 20, "0.2/s"}, {149, 30, "5.0/s"}, {9999, 15, "666.6/s"},
        {9999, 60, "166.7/s"}, {5, 0, ""},       {5, -15, ""},
    };
    for (const RateCase& c : cases)
        EXPECT_EQ(UserScore::RateText(c.count, c.seconds), c.text) << c.count << " in " << c.seconds << " s";
}

// The divisor is the chosen length, not the time really played: FinishMatch cuts the match short,
// yet 20 taps still read as 20 / 15 = 1.3 per second.
TEST(Results, EveryRowGivesItsPlayersTapsPerSecondOverTheMatch) {
    PopupWorld world;
    PopupOver* over = FinishMatch(world, {7, 20});
    ASSERT_NE(over, nullptr);
    world.at(2.3);
    ASSERT_EQ(over->curScores.size(), 2u);
    EXPECT_EQ(over->curScores[0]->tmpRate->text(), "1.3/s") << "B first: 20 taps in 15 s";
    EXPECT_EQ(over->curScores[1]->tmpRate->text(), "0.5/s");
}

// What is on screen at a moment of the entrance (seconds after the popup opened).
struct Moment {
    double t;
    // Once a part has appeared it stays, so along the list a flag turns from false to true once
    // and does not go back.
    bool counts, names, status, buttons;
};

// The parts come one after the other: the panel lands by 0.5 s with its sound, the bars fill, the
// counts and rates show by 1.05 s, the names by 1.25 s, the status by 1.75 s and the buttons by
// 2.25 s. Moments shortly before and after a change hold it in place.
TEST(Results, EntranceTimeline) {
    PopupWorld world;
    PopupOver* over = FinishMatch(world, {20, 14});
    ASSERT_NE(over, nullptr);
    tr::GameObject& panel = *over->gContainer;
    UserScore& first = *over->scores[0];

    // Wholly above the screen at first, whatever the window.
    tr::Rect start = world.ui.events().screenBounds(panel);
    EXPECT_LE(start.y + start.h, 0.0f);
    EXPECT_EQ(world.sounds("sound_over"), 0);

    const std::vector<Moment> moments = {
        {0.10, false, false, false, false}, {0.45, false, false, false, false},
        {0.55, false, false, false, false}, {0.75, false, false, false, false},
        {0.95, false, false, false, false}, {1.05, true, false, false, false},
        {1.15, true, false, false, false},  {1.25, true, true, false, false},
        {1.65, true, true, false, false},   {1.75, true, true, true, false},
        {2.15, true, true, true, false},    {2.25, true, true, true, true},
        {4.00, true, true, true, true},
    };
    for (const Moment& m : moments) {
        world.at(m.t);
        SCOPED_TRACE("t = " + std::to_string(m.t));
        float y = panel.rect().localPosition().y;
        if (m.t < 0.5) {
            // Local y grows upwards, the opposite of the screen boxes, so a panel that is still
            // above its resting place has the larger value.
            EXPECT_GT(y, over->defaultPosY);  // still dropping
            EXPECT_EQ(world.sounds("sound_over"), 0);
        } else {
            EXPECT_FLOAT_EQ(y, over->defaultPosY);
            EXPECT_EQ(world.sounds("sound_over"), 1);
        }
        // The entry at 0.75 s is the one in this window. The winner's bar, which ends at 1, must
        // be strictly between empty and full there.
        if (m.t > 0.7 && m.t < 0.9) {  // the bars are filling
            EXPECT_GT(first.slProgess->value(), 0.0f);
            EXPECT_LT(first.slProgess->value(), 1.0f);
        }
        for (const tr::Handle<UserScore>& row : over->curScores) {
            EXPECT_EQ(Shown(&row->tmpScore->gameObject()), m.counts);
            EXPECT_EQ(Shown(&row->tmpRate->gameObject()), m.counts) << "the rate comes with the count";
            EXPECT_EQ(Shown(&row->tmpName->gameObject()), m.names);
            if (m.counts) {
                // By the time the numbers show, the bar must have reached its final value exactly,
                // so count and bar do not disagree.
                EXPECT_FLOAT_EQ(row->slProgess->value(), row->progress);
            }
        }
        EXPECT_EQ(Shown(over->gStatus.get()), m.status);
        EXPECT_EQ(Shown(over->gButtons.get()), m.buttons);
        EXPECT_EQ(Shown(over->btnPlay.get()), m.buttons);
        EXPECT_EQ(Shown(over->imgSearch.get()), m.buttons);
        EXPECT_EQ(Shown(over->gTut.get()), m.buttons);  // never pressed yet
    }
}

// The start position has to follow the window's height, since a fixed offset would leave part of
// the panel visible on a tall screen. By 0.6 s the drop is over and the whole panel must be inside
// the window.
TEST(Results, PanelStartsWhollyAboveTheScreenAtEverySize) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{540, 960}, {720, 1280}, {1080, 2340}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        PopupWorld world({}, w, h);
        PopupOver* over = FinishMatch(world, {1, 2});
        ASSERT_NE(over, nullptr);
        tr::Rect start = world.ui.events().screenBounds(*over->gContainer);
        EXPECT_LE(start.y + start.h, 0.0f);
        world.at(0.6);
        tr::Rect rest = world.ui.events().screenBounds(*over->gContainer);
        EXPECT_GE(rest.y, 0.0f);
        EXPECT_LE(rest.y + rest.h, float(h));
    }
}

TEST(Results, HintShowsUntilThePreviewIsFirstHeldAndNeverAfter) {
    PopupWorld world;
    tr::Prefs& prefs = world.engine.prefs();
    PopupOver* over = FinishMatch(world, {3, 1});
    world.at(2.3);
    ASSERT_TRUE(Shown(over->gTut.get()));
    world.at(2.6);  // the controls have settled in
    auto* dim = over->getComponent<tr::Image>();
    // Remembered so that the release can be checked to bring back the same dimming, not just some
    // dimming.
    float dimAlpha = dim->color().a;
    int clicks = world.sounds("sound_clickbutton");
    world.log.labels.clear();  // the first banner's, 2 s after the start

    // Pointer 7 goes down here and is held; the preview lasts until the same pointer goes up
    // below.
    world.ui.input().pointerDown(7, world.ui.events().screenCentre(*over->imgSearch));
    world.step();
    EXPECT_FALSE(Shown(over->gContainer.get()));
    EXPECT_FALSE(Shown(over->gTut.get()));
    EXPECT_EQ(dim->color().a, 0.0f);  // the board shows undimmed
    EXPECT_EQ(prefs.getInt("PLAY_PREF_PREVIEW_TUT"), 1);
    EXPECT_EQ(world.sounds("sound_clickbutton"), clicks + 1);
    // Labels were cleared just before, so this one entry is all that the hold may record.
    EXPECT_EQ(world.log.labels, std::vector<std::string>{"over_preview"});

    world.ui.input().pointerUp(7);
    world.step();
    EXPECT_TRUE(Shown(over->gContainer.get()));
    EXPECT_EQ(dim->color().a, dimAlpha);

    // Leads to a second match in the same world, with the preview flag now stored. The search
    // button still appears, but the hint must not.
    world.press(*over->btnPlay);
    over = FinishMatch(world, {1, 2});
    world.at(2.3);
    EXPECT_TRUE(Shown(over->imgSearch.get()));
    EXPECT_FALSE(Shown(over->gTut.get()));
}

// The game's own labels, in order (the framework may add its own around them).
std::vector<std::string> OverLabels(const PopupWorld& world) {
    std::vector<std::string> out;
    // Keeps the labels that start with "over_" and leaves their order alone.
    for (const std::string& label : world.log.labels)
        if (label.rfind("over_", 0) == 0) out.push_back(label);
    return out;
}

TEST(Results, RateMoreAndLeaderboardButtonsRecordTheirLabels) {
    PopupWorld world;
    PopupOver* over = FinishMatch(world, {2, 1});
    world.at(2.3);
    tr::GameObject& buttons = *over->gButtons;
    // The flag has to be off first; otherwise the check at the end would prove nothing about the
    // rate button.
    ASSERT_FALSE(InHouseSDK::SDataManager::Instance()->IsDoneRatedApp());
    for (const char* name : {"ButtonRate", "ButtonMore", "ButtonLeader"})
        world.press(*buttons.find(name));
    EXPECT_EQ(OverLabels(world), (std::vector<std::string>{"over_rate", "over_more", "over_leader"}));
    // The rate link marks the app as rated whether or not a store opens it.
    EXPECT_TRUE(InHouseSDK::SDataManager::Instance()->IsDoneRatedApp());
}

// Two fingers in one press give one label and one setup popup. The zones' scores are already 0 at
// this point, before a new match starts.
TEST(Results, AgainWithTwoFingersOpensTheSetupOnceOverAClearedBoard) {
    PopupWorld world;
    PopupOver* over = FinishMatch(world, {2, 1});
    world.at(2.3);
    world.press(*over->btnPlay, 2);
    EXPECT_EQ(OverLabels(world), std::vector<std::string>{"over_again"});
    EXPECT_TRUE(over->IsHide());
    PopupChoose* setup = world.uiManager().GetExistPopup<PopupChoose>();
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->IsHide());
    for (const UserArea* zone : world.zones())
        EXPECT_EQ(zone->Data()->Score, 0);
}

TEST(Results, DataThatIsNoListOfZonesShowsNoRowsAndNoStatus) {
    PopupWorld world;
    // The popup takes its data as std::any, so a value of the wrong type gets as far as the popup
    // itself. It must open all the same, with no rows.
    world.uiManager().ShowPopup<PopupOver>(std::any(42));
    // 180 frames are about three seconds, longer than the whole entrance, so a status that came
    // late would be seen.
    world.step(180);
    PopupOver* over = world.uiManager().GetExistPopup<PopupOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->IsHide());
    EXPECT_TRUE(over->curScores.empty());
    for (const tr::Handle<UserScore>& row : over->scores)
        EXPECT_FALSE(row->gameObject().activeSelf());
    EXPECT_FALSE(Shown(over->gStatus.get()));
}

// Starting conditions and whether an interstitial may be asked for. This start adds one to the
// stored count, so 1 before makes this the second opening, which is too early, and 2 before makes
// it the third, which is enough. A rating, stored or given in this run, is enough by itself.
struct AdCase {
    int opensBefore;  // the stored open count before this start (which counts itself)
    int rated;        // the stored rated flag
    bool ratedThisRun;
    bool asks;
};

void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.opensBefore << " opens before, rated " << c.rated << (c.ratedThisRun ? ", rated this run" : "");
}

class Interstitial : public ::testing::TestWithParam<AdCase> {};

TEST_P(Interstitial, IsAskedForOnlyAfterTwoOpensOrARating) {
    const AdCase& c = GetParam();
    PopupWorld world([&](tr::Prefs& p) {
        // Both values must be stored before the world starts, because the start itself counts as
        // an opening.
        p.setInt(InHouseSDK::SConstant::PLAY_PREF_OPEN_APP_COUNT, c.opensBefore);
        p.setInt(InHouseSDK::SConstant::PLAY_PREF_RATE_APP, c.rated);
    });
    // Set after the world is built and left out of the preferences, so this row tests the flag of
    // the running session apart from the stored one.
    if (c.ratedThisRun) InHouseSDK::SManager::Instance()->IsRated = true;
    PopupOver* over = FinishMatch(world, {1, 2});
    world.at(2.3);
    EXPECT_EQ(over->shouldRequestInterstitial(), c.asks);
}

INSTANTIATE_TEST_SUITE_P(Opens, Interstitial,
                         ::testing::Values(AdCase{0, 0, false, false}, AdCase{1, 0, false, false},
                                           AdCase{2, 0, false, true}, AdCase{0, 1, false, true},
                                           AdCase{1, 0, true, true}));

}  // namespace
}  // namespace tap_race

namespace tap_race {
namespace {

// Unlike Shown, this takes the parents into account, so a counter inside a hidden board does not
// count. The counters stand in for the rest of a zone's details.
bool AnyZoneDetailShown(PopupWorld& world) {
    for (UserArea* zone : world.zones())
        if (zone->tmpCounter->gameObject().activeInHierarchy()) return true;
    return false;
}

// The comparisons are strict, so boxes that only touch do not overlap: one from 0 to 10 and one
// from 10 to 20 give false.
bool Overlap(const tr::Rect& a, const tr::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// While the board is peeked at, no drawn part of the popup lies over a zone's letter or count.
void ExpectNothingOfThePopupOverTheZonesDetails(PopupWorld& world, PopupOver& over) {
    std::vector<tr::Rect> details;
    for (UserArea* zone : world.zones())
        for (const tr::Text* label : {zone->tmpName.get(), zone->tmpCounter.get()})
            if (label) details.push_back(world.ui.events().screenBounds(label->gameObject()));
    std::vector<tr::GameObject*> nodes = {&over.gameObject()};
    // The list grows while it is being walked, which visits the popup's whole tree level by level.
    // An index is needed because adding to the vector can invalidate iterators; the node reference
    // stays good, as the vector holds only pointers.
    for (size_t i = 0; i < nodes.size(); ++i) {
        tr::GameObject& node = *nodes[i];
        for (tr::GameObject* child : node.children())
            nodes.push_back(child);
        auto* graphic = node.getComponent<tr::Graphic>();
        // Skips nodes that draw nothing: no graphic, switched off, or transparent by their own
        // colour or their group. The popup's dimming image is such a node during a peek, when its
        // alpha is 0.
        if (!graphic || !node.activeInHierarchy() || graphic->color().a <= 0 ||
            tr::CanvasGroup::groupAlpha(node) <= 0)
            continue;
        tr::Rect box = world.ui.events().screenBounds(node);
        for (const tr::Rect& detail : details)
            EXPECT_FALSE(Overlap(box, detail)) << node.path() << " lies over a zone's letter or count";
    }
}

// Uses four players and two winners, which is the case with all rows and badges in place. One pass
// follows the zone details through the results, the peek, the release, the setup popup and the
// next match.
TEST(ResultsLayout, NothingOfTheBoardPeeksAroundThePanelAndThePeekPillSitsUnderIt) {
    const std::pair<int, int> sizes[] = {{540, 960},   {720, 1280}, {1080, 1920},
                                         {1080, 2400}, {768, 1024}, {1280, 720}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        PopupWorld world({}, w, h);
        PopupOver* over = FinishMatch(world, {5, 9, 9, 2});
        ASSERT_NE(over, nullptr);
        world.at(2.6);
        EXPECT_FALSE(AnyZoneDetailShown(world)) << "badges and counts stay hidden under the results";
        tr::Rect panel = world.ui.events().screenBounds(*over->gContainer);
        tr::Rect pill = world.ui.events().screenBounds(*over->imgSearch);
        tr::Rect hint = world.ui.events().screenBounds(*over->gTut);
        // The gap may be up to 5 % of the window height either way, 48 pixels at 960.
        EXPECT_NEAR(pill.y, panel.y + panel.h, 0.05f * h) << "the pill hangs from the panel";
        EXPECT_GE(hint.y, pill.y + pill.h - 0.5f);
        EXPECT_LE(hint.y + hint.h, float(h) + 0.5f);

        // Held, not tapped: the checks up to the matching pointerUp are made while the board is
        // being peeked at.
        world.ui.input().pointerDown(3, world.ui.events().screenCentre(*over->imgSearch));
        world.step();
        EXPECT_TRUE(AnyZoneDetailShown(world)) << "the peek shows the whole board";
        ExpectNothingOfThePopupOverTheZonesDetails(world, *over);
        world.ui.input().pointerUp(3);
        world.step();
        EXPECT_FALSE(AnyZoneDetailShown(world));
        EXPECT_FLOAT_EQ(tr::CanvasGroup::groupAlpha(*over->imgSearch), 1.0f) << "the pill is back";

        world.press(*over->btnPlay);
        EXPECT_FALSE(AnyZoneDetailShown(world)) << "nor under the setup popup";
        world.startMatch(4, 15);
        world.step();
        EXPECT_TRUE(AnyZoneDetailShown(world)) << "back for the next match";
    }
}

}  // namespace
}  // namespace tap_race

namespace tap_race {
namespace {

// The controls that come with AGAIN and the banner in one frame stand where they stay: a layout
// one frame behind the banner would draw them half a strip low, under it, for that frame.
TEST(ResultsLayout, TheButtonsStandClearOfTheBannerInTheFrameItAppears) {
    PopupWorld world;
    InHouseSDK::SAdsManager& ads = *InHouseSDK::SAdsManager::Instance();
    // Waits up to 600 frames, about ten seconds, for a banner to be loaded. If it were not ready
    // before the match, it could arrive later than the buttons and the frame under test would not
    // occur.
    for (int i = 0; i < 600 && !ads.IsReadyBanner(); ++i)
        world.step();
    ASSERT_TRUE(ads.IsReadyBanner());
    PopupOver* over = FinishMatch(world, {6, 4, 9});
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(ads.BannerShown()) << "no banner through the entrance";
    // Stops in the very frame in which the play button appears; one further step here would hide
    // the delay that the test looks for.
    ASSERT_TRUE(world.stepUntil([&] { return Shown(over->btnPlay.get()); }));
    ASSERT_TRUE(ads.BannerShown()) << "the banner comes with the buttons";
    tr::GameObject* strip = world.engine.scene().findByName("Strip");
    ASSERT_NE(strip, nullptr);
    const tr::Rect banner = world.ui.events().screenBounds(*strip);

    std::vector<tr::GameObject*> controls = {over->btnPlay.get(), over->imgSearch.get(), over->gTut.get()};
    for (tr::GameObject* button : over->gButtons->children())
        controls.push_back(button);
    // Boxes from the first frame, in the order of the controls, to be compared one by one with
    // those of the next frame.
    std::vector<tr::Rect> first;
    for (tr::GameObject* control : controls) {
        first.push_back(world.ui.events().screenBounds(*control));
        EXPECT_LE(first.back().y + first.back().h, banner.y + 0.5f)
            << control->path() << " lies over the strip";
    }
    // A single frame is enough: a layout that lags behind the banner corrects itself in the next
    // one, and the control would be seen to move.
    world.step();
    for (size_t i = 0; i < controls.size(); ++i) {
        tr::Rect next = world.ui.events().screenBounds(*controls[i]);
        EXPECT_FLOAT_EQ(next.y, first[i].y) << controls[i]->path();
        EXPECT_FLOAT_EQ(next.x, first[i].x) << controls[i]->path();
    }
}

}  // namespace
}  // namespace tap_race

namespace tap_race {
namespace {

// The results' parts once the entrance is over, in screen pixels.
struct ResultsBoxes {
    // Here statusBottom is the box that ends the status block: the winners' badges or, in a draw,
    // the status text itself.
    tr::Rect panel, statusText, statusBottom, firstRow, lastRow, again, buttons, pill, hint;
};

ResultsBoxes SettledResults(PopupWorld& world, const std::vector<int>& scores) {
    PopupOver* over = FinishMatch(world, scores);
    EXPECT_NE(over, nullptr);
    // The check above has already recorded the failure; empty boxes are returned so that the popup
    // is not used.
    if (!over) return {};
    EXPECT_TRUE(world.stepUntil([&] { return Shown(over->btnPlay.get()); }));
    // Another 60 frames, about a second, let the controls finish moving in before they are
    // measured.
    world.step(60);
    const tr::EventSystem& events = world.ui.events();
    ResultsBoxes b;
    b.panel = events.screenBounds(*over->gContainer);
    b.statusText = events.screenBounds(over->tmpStatus->gameObject());
    // A draw hides the badges, so the gap down to the first row has to be measured from the text
    // instead.
    b.statusBottom = over->IsDraw() ? b.statusText : events.screenBounds(*over->gWinner);
    b.firstRow = events.screenBounds(over->curScores.front()->gameObject());
    b.lastRow = events.screenBounds(over->curScores.back()->gameObject());
    b.again = events.screenBounds(*over->btnPlay);
    b.buttons = events.screenBounds(*over->gButtons);
    b.pill = events.screenBounds(*over->imgSearch);
    b.hint = events.screenBounds(*over->gTut);
    return b;
}

float Bottom(const tr::Rect& r) {
    return r.y + r.h;
}

// Fewer rows (and no badges in a draw) make a shorter panel, centred where the four-player one is,
// with every part as far from its neighbours as there: no empty bands, the same order and spacing.
TEST(ResultsLayout, ThePanelFitsTheRowsItShows) {
    // The list ends with the full four-player case after shorter panels, to show that the popup
    // grows back to its designed size.
    struct Case {
        std::vector<int> scores;
        const char* what;
    } cases[] = {
        {{3, 3}, "a two-player draw"},   {{2, 6}, "two players"},         {{4, 4, 1}, "three, two winners"},
        {{1, 1, 1}, "a three-player draw"}, {{2, 2, 2, 2}, "a four-player draw"}, {{5, 9, 9, 2}, "four again"},
    };
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Declared outside the block so that the measurements survive the reference world, which
        // has to be gone before the next one is built.
        ResultsBoxes four;
        {
            PopupWorld reference({}, w, h);  // one world at a time: the managers are singletons
            four = SettledResults(reference, {5, 9, 9, 2});
        }
        // One world serves all cases, so the same popup has to resize from match to match instead
        // of being built fresh for each.
        PopupWorld world({}, w, h);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const ResultsBoxes b = SettledResults(world, c.scores);
            const float saved = four.panel.h - b.panel.h;
            EXPECT_NEAR(b.panel.y + b.panel.h / 2, four.panel.y + four.panel.h / 2, 0.5f) << "centred as before";
            // Among the cases only 5, 9, 9, 2 has four scores with the first two different. The
            // four-player draw meets neither condition: it has all its rows and loses only the
            // badges, so no size is demanded of it.
            if (c.scores.size() == 4 && c.scores[0] != c.scores[1]) {
                EXPECT_NEAR(saved, 0, 0.5f) << "four rows with badges: as designed";
            } else if (c.scores.size() < 4) {
                EXPECT_GT(saved, four.firstRow.h) << "at least a row shorter";
            }
            // From here on distances between neighbours are compared, not positions, because a
            // shorter panel moves its parts while the spacing must stay the same to within half a
            // pixel.
            EXPECT_NEAR(b.statusText.y - b.panel.y, four.statusText.y - four.panel.y, 0.5f);
            EXPECT_NEAR(b.firstRow.y - Bottom(b.statusBottom), four.firstRow.y - Bottom(four.statusBottom), 0.5f);
            EXPECT_NEAR(b.again.y - Bottom(b.lastRow), four.again.y - Bottom(four.lastRow), 0.5f);
            EXPECT_NEAR(b.buttons.y - Bottom(b.again), four.buttons.y - Bottom(four.again), 0.5f);
            EXPECT_NEAR(Bottom(b.panel) - Bottom(b.buttons), Bottom(four.panel) - Bottom(four.buttons), 0.5f);
            EXPECT_NEAR(b.pill.y - Bottom(b.panel), four.pill.y - Bottom(four.panel), 0.5f) << "the pill hangs from it";
            EXPECT_NEAR(b.hint.y - Bottom(b.pill), four.hint.y - Bottom(four.pill), 0.5f);
            // Hides the results, so that the next case waits for them to open again instead of
            // measuring the old ones.
            world.press(*world.uiManager().GetExistPopup<PopupOver>()->btnPlay);
        }
    }
}

}  // namespace
}  // namespace tap_race
