/*
 * Checks how a match is set up, started and ended, and what the stored settings do to it. The
 * MatchControl and StoredChoiceGuard tests run the whole game in a GameWorld; values an earlier
 * run would have left must go in through its seed, because the constructor already loads the scene
 * and runs the start-up frames. From there the level's state, the popups and the store are
 * compared after StartGame, TimeOut and PlayAgain. The DataManagerKeys tests need only an engine,
 * made before the shared DataManager is used, and look at the same store through its getters and
 * setters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Constant.h"
#include "game/DataManager.h"
#include "game/GameWorld.h"
#include "game/PopupChoose.h"
#include "game/PopupTutorial.h"
#include "platform/DesktopEngine.h"

namespace tap_race {
namespace {

using testing::GameWorld;

// With no seed the store is empty, and both flags are already 1 when the constructor returns,
// although the tutorial is still open. The tutorial flag therefore records that it was shown, not
// that it was closed.
TEST(MatchControl, VeryFirstStartShowsTheTutorialOverTheBoardAndStoresBothFlags) {
    GameWorld world;
    tr::Prefs& prefs = world.engine.prefs();
    EXPECT_EQ(prefs.getInt(Constant::PLAY_PREF_FIRST_PLAY, 0), 1);
    EXPECT_EQ(prefs.getInt(Constant::PLAY_PREF_TUTORIAL, 0), 1);
    ASSERT_NE(world.screen(), nullptr);
    EXPECT_FALSE(world.screen()->IsHide());
    PopupTutorial* tutorial = world.uiManager().GetExistPopup<PopupTutorial>();
    // Stops the test before the pointer is used; a popup that was never made comes back as null.
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->IsHide());
    // The defaults of an empty store: a 2-player, 15-second match.
    EXPECT_EQ(world.level().PlayerNumb, 2);
    EXPECT_EQ(world.level().DurationTime, 15);
    EXPECT_EQ(world.level().State, GameState::Ready);
}

TEST(MatchControl, LaterStartsOpenTheSetupPopupWithTheStoredChoice) {
    // With both flags at 1 the start-up skips the tutorial, and 4 and 45 differ from the defaults
    // 2 and 15, so reading them back shows that they came from the store.
    GameWorld world([](tr::Prefs& p) {
        p.setInt(Constant::PLAY_PREF_FIRST_PLAY, 1);
        p.setInt(Constant::PLAY_PREF_TUTORIAL, 1);
        p.setInt(Constant::PLAY_PREF_PLAYER_NUMB, 4);
        p.setInt(Constant::PLAY_PREF_TIME, 45);
    });
    EXPECT_EQ(world.screen(), nullptr);  // the board waits for a match
    PopupChoose* choose = world.uiManager().GetExistPopup<PopupChoose>();
    ASSERT_NE(choose, nullptr);
    EXPECT_FALSE(choose->IsHide());
    EXPECT_EQ(world.level().PlayerNumb, 4);
    EXPECT_EQ(world.level().DurationTime, 45);
}

// What the store holds before the start, then what the level should have made of it.
struct StoredCase {
    int players, seconds;
    int expectPlayers, expectSeconds;
};

class StoredChoiceGuard : public ::testing::TestWithParam<StoredCase> {};

// The two values are judged separately, so a bad one does not discard a good one: 1 player with 30
// seconds becomes 2 and 30, 3 players with 20 seconds become 3 and 15, and 0 with -15 falls back
// on both. A length between two offered ones is replaced by 15, not rounded.
TEST_P(StoredChoiceGuard, ValuesTheSetupNeverWritesFallBackToTheDefaults) {
    StoredCase c = GetParam();
    GameWorld world([&](tr::Prefs& p) {
        p.setInt(Constant::PLAY_PREF_PLAYER_NUMB, c.players);
        p.setInt(Constant::PLAY_PREF_TIME, c.seconds);
    });
    EXPECT_EQ(world.level().PlayerNumb, c.expectPlayers);
    EXPECT_EQ(world.level().DurationTime, c.expectSeconds);
}

INSTANTIATE_TEST_SUITE_P(Store, StoredChoiceGuard,
                         ::testing::Values(StoredCase{3, 30, 3, 30}, StoredCase{4, 60, 4, 60},
                                           StoredCase{2, 45, 2, 45}, StoredCase{1, 30, 2, 30},
                                           StoredCase{5, 30, 2, 30}, StoredCase{-3, 60, 2, 60},
                                           StoredCase{3, 0, 3, 15}, StoredCase{3, 20, 3, 15},
                                           StoredCase{3, 90, 3, 15}, StoredCase{0, -15, 2, 15}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a minus sign has to be spelled out: the case of -3
                             // players and 60 seconds is called minus3players_60s. The names must
                             // also differ from one another.
                             auto name = [](int v) {
                                 return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -v : v);
                             };
                             return name(info.param.players) + "players_" + name(info.param.seconds) + "s";
                         });

TEST(MatchControl, StartGameStoresTheChoiceAndCountsTheMatch) {
    GameWorld world;
    world.startMatch(3, 30);
    // The fallback of 0 is not a valid choice, so a missing key cannot pass for a stored one.
    EXPECT_EQ(world.engine.prefs().getInt(Constant::PLAY_PREF_PLAYER_NUMB, 0), 3);
    EXPECT_EQ(world.engine.prefs().getInt(Constant::PLAY_PREF_TIME, 0), 30);
    EXPECT_EQ(world.level().State, GameState::Start);
    EXPECT_EQ(world.level().MatchNumber, 1);
    // The forced screen hides every popup, the tutorial included.
    EXPECT_FALSE(world.screen()->IsHide());
    PopupTutorial* tutorial = world.uiManager().GetExistPopup<PopupTutorial>();
    // Either outcome is fine: the popup may be gone or may still exist but be hidden. The null
    // test must come first.
    EXPECT_TRUE(tutorial == nullptr || tutorial->IsHide());
    EXPECT_EQ(world.screen()->CurArea()->PlayerNum(), 3);
}

TEST(MatchControl, EveryStartRecordsItsMatchNumberOfThisRun) {
    GameWorld world;
    world.step(10);  // the analytics service answers within a few frames
    world.startMatch(2, 15);
    // A frame runs after the start before the next match begins and before the file is read.
    world.step();
    world.startMatch(3, 30);
    world.step();
    std::vector<std::string> matches;
    std::ifstream in(world.engine.paths().dataDir() / "analytics" / "events.jsonl");
    // The log holds one JSON object to a line, and a line without an event name would make at()
    // throw and fail the test.
    for (std::string line; std::getline(in, line);) {
        std::string name = nlohmann::json::parse(line).at("event").get<std::string>();
        // Searching back from position 0 can match only at the very start, so this keeps names
        // with that prefix and passes over other events in the log.
        if (name.rfind("m_level_", 0) == 0) matches.push_back(name);
    }
    EXPECT_EQ(matches, (std::vector<std::string>{"m_level_match_1", "m_level_match_2"}));
}

// PlayAgain only brings back the setup popup. The state stays at End until another StartGame, so
// code that reads State must not take the open popup for a new match.
TEST(MatchControl, TimeOutEndsAndPlayAgainLeavesTheStateAtEnd) {
    GameWorld world;
    world.startMatch(2, 15);
    world.runTo(4.0);
    world.level().TimeOut();
    EXPECT_EQ(world.level().State, GameState::End);
    world.level().PlayAgain();
    EXPECT_EQ(world.level().State, GameState::End);
    PopupChoose* choose = world.uiManager().GetExistPopup<PopupChoose>();
    ASSERT_NE(choose, nullptr);
    EXPECT_FALSE(choose->IsHide());
}

// Getter defaults on an empty store, and what each setter leaves behind.
struct KeyCase {
    const char* key;
    std::function<int(DataManager&)> read;  // a bool getter reads as 0 or 1
    std::function<void(DataManager&)> write;
    int whenAbsent, afterWrite;
};

TEST(DataManagerKeys, DefaultsAndWrites) {
    const KeyCase cases[] = {
        {Constant::PLAY_PREF_TUTORIAL, [](DataManager& d) { return int(d.IsDoneTutorial()); },
         [](DataManager& d) { d.SetDoneTutorial(); }, 0, 1},
        {Constant::PLAY_PREF_PREVIEW_TUT, [](DataManager& d) { return int(d.IsDonePreviewTut()); },
         [](DataManager& d) { d.SetDonePreviewTut(); }, 0, 1},
        {Constant::PLAY_PREF_GAME_CENTER, [](DataManager& d) { return int(d.IsActiveGameCenter()); },
         [](DataManager& d) { d.SetActiveGameCenter(); }, 0, 1},
        {Constant::PLAY_PREF_PLAYER_NUMB, [](DataManager& d) { return d.GetPLayerNumb(); },
         [](DataManager& d) { d.SetPLayerNumb(4); }, 2, 4},
        {Constant::PLAY_PREF_TIME, [](DataManager& d) { return d.GetTime(); },
         [](DataManager& d) { d.SetTime(60); }, 15, 60},
    };
    tr::DesktopEngine engine;
    DataManager& data = *DataManager::Instance();
    // The cases share one engine and one store, which works because their keys differ: a write in
    // one case leaves the next key absent. The getter has to be read before the write, or the
    // default would never be seen.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(data), c.whenAbsent);
        c.write(data);
        EXPECT_EQ(c.read(data), c.afterWrite);
        // Reads the store directly, to show that the setter used this very key. No case expects
        // -1, so a missing key fails.
        EXPECT_EQ(engine.prefs().getInt(c.key, -1), c.afterWrite);
    }
}

// A flag is on only for a whole number 1. Neither the integer 2 nor a 1.0 stored as a float
// counts, so a flag must be written with setInt.
TEST(DataManagerKeys, FlagsAreOnOnlyForExactlyOne) {
    tr::DesktopEngine engine;
    engine.prefs().setInt(Constant::PLAY_PREF_TUTORIAL, 2);
    engine.prefs().setFloat(Constant::PLAY_PREF_PREVIEW_TUT, 1.0f);
    DataManager& data = *DataManager::Instance();
    EXPECT_FALSE(data.IsDoneTutorial());
    EXPECT_FALSE(data.IsDonePreviewTut());
}

// The lower 7 replaces the earlier 12, so this is the last score and not the best one. The length
// is part of the key, which is why 45 still reads 0 after two saves for 30.
TEST(DataManagerKeys, ScoresAreKeptPerLengthAndTheLatestWins) {
    tr::DesktopEngine engine;
    DataManager& data = *DataManager::Instance();
    data.SaveScore(30, 12);
    data.SaveScore(30, 7);
    EXPECT_EQ(data.GetScore(30), 7);
    EXPECT_EQ(data.GetScore(45), 0);
    EXPECT_EQ(engine.prefs().getInt("PLAY_PREF_LEADERBOARD_30", 0), 7);
}

TEST(DataManagerKeys, FirstInitialisationMarksTheFirstPlayOnce) {
    tr::DesktopEngine engine;
    DataManager& data = *DataManager::Instance();
    EXPECT_FALSE(data.IsDoneFirstPlay());
    // Getting the instance does not set the flag; it is Init that marks the first play.
    data.Init(false);
    EXPECT_TRUE(data.IsDoneFirstPlay());
}

// A length between two boards belongs to the shorter one, so 29 gives 0 and 44 gives 1. Below 15,
// negatives included, the index stays 0, and above 60 it stays 3, so it can index four boards
// without a further check.
TEST(LengthIndex, ClampsToTheFourBoards) {
    const std::pair<int, int> cases[] = {{15, 0}, {30, 1}, {45, 2}, {60, 3}, {0, 0},
                                         {29, 0}, {44, 1}, {75, 3}, {-30, 0}};
    for (auto [seconds, index] : cases)
        EXPECT_EQ(LevelManager::LengthIndex(seconds), index) << seconds;
}

}  // namespace
}  // namespace tap_race
