/*
 * Checks the setup popup, where players choose the player count and match length, switch sound,
 * music and buzz, and start a match. A PopupWorld opens the game on this popup; preferences passed
 * to its constructor are in place before the popup reads them. Tests then press controls through
 * the world and compare three sides of the result: what the popup shows, what the managers hold,
 * and what was stored or logged. The layout tests repeat this at several window sizes. The buzz
 * hook is static, so it is set before a world is built and cleared at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/AudioManager.h"
#include "game/PopupChoose.h"
#include "game/PopupOver.h"
#include "game/PopupWorld.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ads/SAdsManager.h"

namespace tap_race {
namespace {

using testing::PopupWorld;

// The popup belongs to the world, so the reference is good only while that world lives.
PopupChoose& SetupPopup(PopupWorld& world) {
    PopupChoose* setup = world.uiManager().GetExistPopup<PopupChoose>();
    EXPECT_NE(setup, nullptr);
    return *setup;
}

// Which toggle of a group is on, or -1; more than one on reads -2.
int OnIndex(const std::vector<tr::Handle<tr::Toggle>>& group) {
    int on = -1;
    // The first toggle found on gives its index, and a further one turns the result into -2, where
    // it stays. With toggles 0 and 2 on, the value goes from -1 to 0 to -2.
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->isOn()) on = on == -1 ? int(i) : -2;
    return on;
}

// A stored pair and the toggles that must be on for it. Player counts 2, 3 and 4 sit at indexes 0
// to 2, and lengths 15, 30, 45 and 60 at indexes 0 to 3.
struct StoredCase {
    int players, seconds;
    int playerToggle, timeToggle;
};

// GoogleTest finds this by its name and parameter types and uses it to describe the case in a
// failure message, instead of printing raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.players << " players, " << c.seconds << " s";
}

class StoredChoice : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredChoice, OpensOnTheStoredChoiceWithoutASound) {
    const StoredCase& c = GetParam();
    PopupWorld world([&](tr::Prefs& p) {
        // This function takes the place of the plain NotFirstStart given to other worlds, so it
        // has to call it first to get the same starting point.
        PopupWorld::NotFirstStart(p);
        p.setInt("PLAY_PREF_PLAYER_NUMB", c.players);
        p.setInt("PLAY_PREF_TIME", c.seconds);
    });
    PopupChoose& setup = SetupPopup(world);
    EXPECT_FALSE(setup.IsHide());
    EXPECT_EQ(OnIndex(setup.listTggNumb), c.playerToggle);
    EXPECT_EQ(OnIndex(setup.listTggTime), c.timeToggle);
    // The popup sets its toggles from code when it opens, and that must not sound like a player's
    // press.
    EXPECT_EQ(world.sounds("sound_clickbutton"), 0);
    // Each toggle's "on" look follows its state.
    for (const tr::Handle<tr::Toggle>& t : setup.listTggTime)
        EXPECT_EQ(t->graphic()->activeSelf(), t->isOn());
}

INSTANTIATE_TEST_SUITE_P(Choices, StoredChoice,
                         ::testing::Values(StoredCase{2, 15, 0, 0}, StoredCase{3, 30, 1, 1},
                                           StoredCase{4, 45, 2, 2}, StoredCase{4, 60, 2, 3}));

// The choice has to come back from the match just played: a popup that fell back to its first
// toggles would read 0 and 0 rather than 2 and 2.
TEST(Setup, AfterAFortyFiveSecondFourPlayerMatchAgainShowsThatChoice) {
    PopupWorld world(PopupWorld::NotFirstStart);
    world.startMatch(4, 45);
    world.runTo(4.0);
    // Ends the match by hand a moment after play began, rather than running through all 45
    // seconds. The 60 frames after it give the results time to come up.
    world.level().TimeOut();
    world.step(60);
    world.level().PlayAgain();
    world.step();
    PopupChoose& setup = SetupPopup(world);
    EXPECT_FALSE(setup.IsHide());
    EXPECT_EQ(OnIndex(setup.listTggNumb), 2);
    EXPECT_EQ(OnIndex(setup.listTggTime), 2);
}

// The presses build on one another in a single world, so a row states the whole choice after its
// press as well as the clicks heard so far. Pressing a player toggle must leave the time alone,
// and the other way round.
TEST(Setup, EachTogglePressWritesTheChoiceOnceWithOneSound) {
    PopupWorld world(PopupWorld::NotFirstStart);
    PopupChoose& setup = SetupPopup(world);
    LevelManager& level = world.level();

    struct Press {
        tr::Toggle* toggle;
        int players, seconds, clicks;
    };
    const std::vector<Press> presses = {
        {setup.listTggNumb[1].get(), 3, 15, 1}, {setup.listTggTime[2].get(), 3, 45, 2},
        {setup.listTggTime[2].get(), 3, 45, 2},  // already on: no change, no sound
        {setup.listTggNumb[2].get(), 4, 45, 3}, {setup.listTggNumb[0].get(), 2, 45, 4},
        {setup.listTggTime[3].get(), 2, 60, 5},
    };
    for (const Press& p : presses) {
        world.press(*p.toggle);
        SCOPED_TRACE(p.toggle->gameObject().name());
        EXPECT_EQ(level.PlayerNumb, p.players);
        EXPECT_EQ(level.DurationTime, p.seconds);
        EXPECT_EQ(world.sounds("sound_clickbutton"), p.clicks);
        EXPECT_TRUE(p.toggle->isOn());
    }
    // Only the match start stores the choice.
    EXPECT_EQ(world.engine.prefs().getInt("PLAY_PREF_PLAYER_NUMB", -1), -1);
    // Choosing sends no label either; the labels belong to the start of the match, as the next
    // test shows.
    EXPECT_TRUE(world.log.labels.empty());
}

// Two fingers on the button in one press must still give a single match, one pair of stored values
// and one pair of labels. Index 1 in both groups stands for 3 players and 30 seconds.
TEST(Setup, ApplyWithTwoFingersStartsOneMatchAndRecordsItsLabels) {
    PopupWorld world(PopupWorld::NotFirstStart);
    world.step(10);  // the analytics service is ready within a few frames
    PopupChoose& setup = SetupPopup(world);
    world.press(*setup.listTggNumb[1]);
    world.press(*setup.listTggTime[1]);
    world.press(*setup.gameObject().find("Panel/ButtonApply"), 2);

    LevelManager& level = world.level();
    EXPECT_TRUE(setup.IsHide());
    EXPECT_EQ(level.MatchNumber, 1);
    EXPECT_EQ(level.State, GameState::Start);
    ASSERT_NE(world.screen(), nullptr);
    EXPECT_FALSE(world.screen()->IsHide());
    EXPECT_EQ(world.screen()->CurArea()->PlayerNum(), 3);
    EXPECT_EQ(world.engine.prefs().getInt("PLAY_PREF_PLAYER_NUMB"), 3);
    EXPECT_EQ(world.engine.prefs().getInt("PLAY_PREF_TIME"), 30);
    // The order counts as well as the content: the time label goes out before the player label.
    EXPECT_EQ(world.log.labels, (std::vector<std::string>{"choose_time_30", "choose_player_3"}));

    // In the analytics events, after the match's own label.
    std::vector<std::string> events;
    // The events file holds one JSON object on a line, so the lines are parsed one by one. A line
    // without an "event" field throws and fails the test.
    std::ifstream in(world.engine.paths().dataDir() / "analytics" / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        std::string name = nlohmann::json::parse(line).at("event").get<std::string>();
        // A find from the back limited to position 0 is a test for a prefix. It keeps the match
        // and choice events and drops whatever else was recorded. In the file a label such as
        // choose_time_30 carries an added m_.
        if (name.rfind("m_level_", 0) == 0 || name.rfind("m_choose_", 0) == 0) events.push_back(name);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"m_level_match_1", "m_choose_time_30", "m_choose_player_3"}));
}

// Sound and music are stored as volumes, where 0 means off. The world starts with one on and the
// other off, so both directions of a switch are covered.
TEST(Setup, SoundAndMusicSwitchesShowAndFlipTheStoredState) {
    PopupWorld world([](tr::Prefs& p) {
        PopupWorld::NotFirstStart(p);
        p.setFloat("PLAY_PREF_SOUND", 1.0f);
        p.setFloat("PLAY_PREF_MUSIC", 0.0f);  // music off since an earlier run
    });
    PopupChoose& setup = SetupPopup(world);
    AudioManager& audio = *AudioManager::Instance();
    InHouseSDK::SToggleButton& sound = *setup.swSound;
    InHouseSDK::SToggleButton& music = *setup.swMusic;
    // True only when the enabled look is active and the disabled one is not, so a switch showing
    // both at once does not pass as on.
    auto looks = [](InHouseSDK::SToggleButton& s) {
        return s.gEnable->activeSelf() && !s.gDisable->activeSelf();
    };
    EXPECT_TRUE(sound.IsEnable() && looks(sound));
    EXPECT_FALSE(music.IsEnable() || looks(music));

    world.press(sound);
    EXPECT_TRUE(audio.IsSoundMuted());
    EXPECT_FALSE(sound.IsEnable() || looks(sound));
    EXPECT_EQ(world.engine.prefs().getFloat("PLAY_PREF_SOUND", -1), 0.0f);

    world.press(music);
    EXPECT_FALSE(audio.IsMusicMuted());
    EXPECT_TRUE(music.IsEnable() && looks(music));
    // The stored 0 holds no earlier level to go back to, so switching music on must write the
    // manager's own music volume.
    EXPECT_EQ(world.engine.prefs().getFloat("PLAY_PREF_MUSIC", -1), audio.musicVolumn);

    world.press(sound);
    EXPECT_FALSE(audio.IsSoundMuted());
    EXPECT_TRUE(sound.IsEnable() && looks(sound));
}

TEST(Setup, TheBuzzSwitchShowsOnlyWhereABuzzIsFeltAndTheRowClosesUpWithoutIt) {
    for (bool felt : {true, false}) {
        SCOPED_TRACE(felt ? "a machine that buzzes" : "a machine without a motor");
        // The flag is captured by value because the static hook can outlive this pass of the loop.
        // It is set before the world is built, so the popup finds it when it decides about the
        // switch.
        PopupChoose::canVibrate = [felt] { return felt; };
        PopupWorld world(PopupWorld::NotFirstStart);
        PopupChoose& setup = SetupPopup(world);
        InHouseSDK::SToggleButton& vibrate = *setup.swVibrate;
        EXPECT_EQ(vibrate.gameObject().activeSelf(), felt);
        // One frame lets the row lay itself out again after the switch was shown or hidden.
        world.step();
        // The buttons shown share the row's width evenly, in order, one spacing apart.
        tr::RectTransform& row = *vibrate.gameObject().parent()->getComponent<tr::RectTransform>();
        std::vector<tr::RectTransform*> shown;
        for (tr::GameObject* button : vibrate.gameObject().parent()->children())
            if (button->activeSelf()) shown.push_back(button->getComponent<tr::RectTransform>());
        ASSERT_EQ(shown.size(), felt ? 5u : 4u);
        // Positions in the row are measured from its centre, so the left edge is minus half the
        // width and the right edge is the same number without the sign. With a row 500 wide and
        // gaps of 22, five buttons are (500 - 88) / 5 = 82.4 wide and four are (500 - 66) / 4 =
        // 108.5.
        const float left = -row.size().x / 2;
        EXPECT_FLOAT_EQ(shown.front()->anchoredPosition().x - shown.front()->size().x / 2, left);
        EXPECT_FLOAT_EQ(shown.back()->anchoredPosition().x + shown.back()->size().x / 2, -left);
        // Equal widths plus a centre distance of one width and 22 mean that neighbours neither
        // touch nor leave a hole where the hidden switch would be.
        for (size_t i = 1; i < shown.size(); ++i) {
            EXPECT_FLOAT_EQ(shown[i]->size().x, shown[0]->size().x);
            EXPECT_FLOAT_EQ(shown[i]->anchoredPosition().x - shown[i - 1]->anchoredPosition().x,
                            shown[0]->size().x + 22.0f);
        }
        // Where no buzz is felt the switch is hidden, so there is nothing to press.
        if (!felt) continue;
        AudioManager& audio = *AudioManager::Instance();
        ASSERT_TRUE(audio.IsVibrateOn());
        EXPECT_TRUE(vibrate.IsEnable());
        world.press(vibrate);
        EXPECT_FALSE(audio.IsVibrateOn());
        EXPECT_FALSE(vibrate.IsEnable());
        world.press(vibrate);
        EXPECT_TRUE(audio.IsVibrateOn());
        EXPECT_TRUE(vibrate.IsEnable());
    }
    // The hook is static and would otherwise carry over into tests that run later in the same
    // process.
    PopupChoose::canVibrate = nullptr;
}

// Contrast of two opaque colours, 1 to 21, by their relative luminance.
float Contrast(tr::Color a, tr::Color b) {
    // Channel values are stored on a curve and must be made linear before they are weighted. The
    // three weights add up to 1, so white has luminance 1 and black 0. Alpha plays no part, which
    // is why the colours have to be opaque.
    auto luminance = [](tr::Color c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    float la = luminance(a), lb = luminance(b);
    // Taking the larger value on top makes the order of the two colours irrelevant. White on black
    // gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The switches say their state in words: those words are as large as the row's other captions
// (a phrase squeezed into one line came out far smaller) and still readable when off.
TEST(Setup, TheSwitchesCaptionsMatchTheRowsOthersAndReadOffClearly) {
    tr::FontCache fonts;
    const std::pair<int, int> sizes[] = {{540, 960}, {360, 640}, {1080, 2400}, {1280, 720}};
    for (bool felt : {false, true})
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (felt ? ", with the buzz" : ""));
            PopupChoose::canVibrate = [felt] { return felt; };
            PopupWorld world(PopupWorld::NotFirstStart, w, h);
            PopupChoose& setup = SetupPopup(world);
            world.step();
            // Captions are laid out at the canvas scale of this window, so the sizes compared
            // below are the ones that fit this window.
            float ppu = world.uiManager().MyCanvas->scaleFactor();
            tr::GameObject& row = *setup.swSound->gameObject().parent();
            // The rate button's caption is the yardstick, measured anew for every window size and
            // row width.
            auto* rate = row.find("ButtonRate/Caption")->getComponent<tr::Text>();
            const float captionSize = rate->layout(fonts, ppu).fontSize;
            for (InHouseSDK::SToggleButton* s : {setup.swSound.get(), setup.swMusic.get(), setup.swVibrate.get()}) {
                if (!s->gameObject().activeSelf()) continue;
                const tr::Color button = s->getComponent<tr::Image>()->color();
                // Both looks are measured, including the one that is inactive at the moment, so
                // the switches need not be pressed to see their other caption.
                for (tr::GameObject* look : {s->gEnable.get(), s->gDisable.get()}) {
                    auto* caption = look->find("Caption")->getComponent<tr::Text>();
                    const tr::TextLayout& laid = caption->layout(fonts, ppu);
                    SCOPED_TRACE(caption->text());
                    EXPECT_TRUE(laid.fits);
                    EXPECT_GE(laid.fontSize, captionSize);
                    // Contrast is checked for the off look alone, whose words stand directly on
                    // the button's own colour.
                    if (look != s->gDisable.get()) continue;
                    // Off shows the button's own colour, not the lit one.
                    EXPECT_EQ(look->getComponent<tr::Image>(), nullptr);
                    EXPECT_GE(Contrast(caption->color(), button), 4.5f);
                    EXPECT_GE(Contrast(look->find("Icon")->getComponent<tr::Text>()->color(), button), 4.5f);
                }
            }
        }
    PopupChoose::canVibrate = nullptr;
}

// The banner comes about two seconds after the start, while the setup popup waits for a first
// tap: a panel moving up then would send that tap off its target, so it stands where it stays.
TEST(Setup, ThePanelStandsStillWhenTheBannerArrives) {
    const std::pair<int, int> sizes[] = {{540, 960}, {360, 640}, {1080, 2400}, {1280, 720}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        PopupWorld world(PopupWorld::NotFirstStart, w, h);
        PopupChoose& setup = SetupPopup(world);
        tr::GameObject* panel = setup.gameObject().find("Panel");
        ASSERT_NE(panel, nullptr);
        InHouseSDK::SAdsManager& ads = *InHouseSDK::SAdsManager::Instance();
        // If the banner were already up, the frames below would show a still panel without testing
        // anything.
        ASSERT_FALSE(ads.BannerShown());
        // From its pop's end (a scale about the centre) to well after the banner came.
        ASSERT_TRUE(world.stepUntil([&] { return tr::PressGate::allowsPressOn(setup.listTggNumb[0]->gameObject()); }));
        tr::Rect first = world.ui.events().screenBounds(*panel);
        // The largest move from one frame to the next is kept, not the distance between start and
        // end, so a panel that jumps and comes back is caught as well.
        float largestStep = 0;
        tr::Rect last = first;
        // 240 frames are about four seconds, well past the banner's arrival at about two. The
        // check after the loop makes sure that it really came.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            world.step();
            tr::Rect now = world.ui.events().screenBounds(*panel);
            largestStep = std::max(largestStep, std::abs(now.y - last.y));
            last = now;
        }
        ASSERT_TRUE(ads.BannerShown()) << "the banner came meanwhile";
        EXPECT_EQ(largestStep, 0) << "moved from y " << first.y << " to " << last.y;
        tr::GameObject* strip = world.engine.scene().findByName("Strip");
        ASSERT_NE(strip, nullptr);
        // Screen y grows downwards, so the panel's bottom edge must lie above the strip's top
        // edge; half a pixel is allowed for rounding.
        EXPECT_LE(last.y + last.h, world.ui.events().screenBounds(*strip).y + 0.5f) << "clear of the strip";
    }
}

TEST(Setup, TheBackKeyKeepsItOpenAndRateAndRankRecordTheirLabels) {
    PopupWorld world(PopupWorld::NotFirstStart);
    PopupChoose& setup = SetupPopup(world);
    world.ui.input().pressKey("escape");
    world.step(2);
    EXPECT_FALSE(setup.IsHide());
    world.press(*setup.gameObject().find("Panel/Bottom/ButtonRate"));
    world.press(*setup.gameObject().find("Panel/Bottom/ButtonRank"));
    std::vector<std::string> own;
    // Other parts may log labels around these presses, so only those with the popup's own prefix
    // are kept, in their order.
    for (const std::string& label : world.log.labels)
        if (label.rfind("choose_", 0) == 0) own.push_back(label);
    EXPECT_EQ(own, (std::vector<std::string>{"choose_rate", "choose_rank"}));
}

}  // namespace
}  // namespace tap_race

namespace tap_race {
namespace {

// The words on a node and its descendants, without markup and symbols.
std::string Words(tr::GameObject& node) {
    std::string out;
    // Capital letters and spaces are kept and all else is dropped, so lower-case markup around a
    // word vanishes: "<b>RANK</b>" becomes "RANK". A node's own text comes before that of its
    // children, and inactive nodes are read too.
    if (tr::Text* text = node.getComponent<tr::Text>())
        for (char c : text->text())
            if ((c >= 'A' && c <= 'Z') || c == ' ') out += c;
    for (tr::GameObject* child : node.children())
        out += Words(*child);
    return out;
}

TEST(Wording, TheLeaderboardButtonSaysTheSameWordOnTheSetupAndTheResults) {
    PopupWorld world(PopupWorld::NotFirstStart);
    // The results popup is shown without a match, just so that its buttons exist and can be read.
    world.uiManager().ShowPopup<PopupOver>();
    PopupOver* over = world.uiManager().GetExistPopup<PopupOver>();
    ASSERT_NE(over, nullptr);
    tr::GameObject* setupButton = world.engine.scene().findByName("ButtonRank");
    tr::GameObject* resultsButton = over->gameObject().find("Panel/Buttons/ButtonLeader");
    ASSERT_NE(setupButton, nullptr);
    ASSERT_NE(resultsButton, nullptr);
    // Dropped symbols can leave their spaces behind at either end. A string of nothing but spaces
    // comes out empty: the first erase removes it all, and the second then starts at 0.
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    EXPECT_EQ(trimmed(Words(*setupButton)), "RANK");
    EXPECT_EQ(trimmed(Words(*resultsButton)), "RANK");
}

}  // namespace
}  // namespace tap_race
