/*
 * Checks where a finished match's top score ends up: in the local prefs, on an online board, or
 * nowhere. A fake games service is installed while the game world is being built, so the game
 * talks to it from its first sign-in on. Sign-ins stay pending until a test answers them, which
 * lets the state before and after an answer be checked separately. Scores are filed by match
 * length, so each test sets the level's duration before it reports or signs in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Constant.h"
#include "game/DataManager.h"
#include "game/GameManager.h"
#include "game/GameWorld.h"
#include "platform/services/GamesService.h"
#include "platform/services/GamesServices.h"
#include "sdk/core/SManager.h"
#include "sdk/services/SGameCenter.h"

namespace tap_race {
namespace {

using testing::GameWorld;

// A games service whose sign-ins wait until the test answers them, and which notes every score
// and every opening of its boards.
class FakeGames : public tr::GamesService {
  public:
    std::vector<Done> pendingSignIns;
    bool signedIn = false;
    std::vector<std::pair<std::string, std::int64_t>> reports;
    int boardsShown = 0;

    bool supported() const override { return true; }
    void activate() override { active = true; }
    bool activated() const override { return active; }
    void authenticate(Done done) override { pendingSignIns.push_back(std::move(done)); }
    bool authenticated() const override { return signedIn; }
    std::optional<std::string> localPlayerName() const override {
        return signedIn ? std::optional<std::string>("P") : std::nullopt;
    }
    void reportScore(const std::string& board, std::int64_t score, Done) override {
        reports.emplace_back(board, score);
    }
    // Answers false at once, unlike a sign-in, so a caller waiting for scores is not left hanging.
    void loadScores(std::shared_ptr<tr::LeaderboardQuery>, Done done) override {
        if (done) done(false);
    }
    void reportProgress(const std::string&, double, Done) override {}
    void showLeaderboards(const std::vector<std::string>&) override { ++boardsShown; }
    void showAchievements() override {}

    void answerSignIns(bool success) {
        // Set before the callbacks run, so one that asks authenticated() or reports a score
        // already sees the new state.
        signedIn = success;
        // The waiting list is moved out first: a callback that signs in again then adds to the
        // emptied member, not to the vector being looped over, and waits for the next answer.
        std::vector<Done> waiting = std::move(pendingSignIns);
        pendingSignIns.clear();
        for (Done& done : waiting)
            if (done) done(success);
    }

  private:
    bool active = false;
};

struct GlueWorld {
    // Must stay declared before world. Members initialise in order, so placed after it, the
    // nullptr here would overwrite the pointer set during the world's construction.
    FakeGames* games = nullptr;
    GameWorld world;

    explicit GlueWorld(const std::function<void(tr::Prefs&)>& seed = {})
        : world(seed, 540, 960, [this](tr::Engine&) {
              auto service = std::make_unique<FakeGames>();
              // Taken before the move, which hands ownership to GamesServices; this pointer only
              // observes.
              games = service.get();
              tr::GamesServices::install(std::move(service));
          }) {}

    GameManager& game() { return *GameManager::Instance(); }
    // Reads 0 both for a length with no entry and for a stored zero.
    int stored(int seconds) {
        return world.engine.prefs().getInt(Constant::PLAY_PREF_LEADERBOARD + std::to_string(seconds), 0);
    }
};

TEST(ScoreGlue, NeverSignedInTheLatestTopScoreOfALengthIsKept) {
    GlueWorld w;
    w.world.level().DurationTime = 30;
    for (int top : {40, 55, 31})
        w.game().ReportScore(top);
    // Each positive score replaced the last, so 31 stands although 55 was higher; this zero must
    // not replace it.
    w.game().ReportScore(0);
    EXPECT_EQ(w.stored(30), 31);
    EXPECT_TRUE(w.games->reports.empty());
}

TEST(ScoreGlue, TheFirstSignInSendsTheKeptScoreOfTheCurrentLengthOnly) {
    GlueWorld w([](tr::Prefs& p) {
        p.setInt(std::string(Constant::PLAY_PREF_LEADERBOARD) + "30", 31);
        p.setInt(std::string(Constant::PLAY_PREF_LEADERBOARD) + "45", 12);
    });
    // Picks which kept score the sign-in sends: 31 for 30 s goes out, while the 12 for 45 s stays
    // unsent.
    w.world.level().DurationTime = 30;
    InHouseSDK::SManager::Instance()->Center()->ActiveGameCenter();
    w.games->answerSignIns(true);
    EXPECT_TRUE(w.game().IsActiveGameCenter());
    EXPECT_EQ(w.world.engine.prefs().getInt(Constant::PLAY_PREF_GAME_CENTER, 0), 1);
    ASSERT_EQ(w.games->reports.size(), 1u);
    EXPECT_EQ(w.games->reports[0], (std::pair<std::string, std::int64_t>{"tap_race.top.30s", 31}));

    // From now on scores go to the board of their length and are not kept.
    w.world.level().DurationTime = 60;
    w.game().ReportScore(70);
    EXPECT_EQ(w.games->reports.back(), (std::pair<std::string, std::int64_t>{"tap_race.top.60s", 70}));
    EXPECT_EQ(w.stored(60), 0);
}

TEST(ScoreGlue, TheRankButtonSignsInFirstAndOpensTheBoardAfterwards) {
    GlueWorld w;
    w.game().ShowLeaderboard();
    EXPECT_EQ(w.games->boardsShown, 0);
    ASSERT_EQ(w.games->pendingSignIns.size(), 1u);
    // The answer alone opens the board, taking the count from 0 to 1 without a second press.
    w.games->answerSignIns(true);
    EXPECT_EQ(w.games->boardsShown, 1);
    w.game().ShowLeaderboard();  // signed in: at once
    EXPECT_EQ(w.games->boardsShown, 2);
    EXPECT_TRUE(w.games->pendingSignIns.empty());
}

TEST(ScoreGlue, SignedInBeforeButOfflineNowScoresAreNeitherKeptNorSent) {
    GlueWorld w([](tr::Prefs& p) { p.setInt(Constant::PLAY_PREF_GAME_CENTER, 1); });
    EXPECT_TRUE(w.game().IsActiveGameCenter());
    ASSERT_EQ(w.games->pendingSignIns.size(), 1u);  // the silent sign-in of a returning player
    // The stored flag still says 1 while authenticated() is false, so the 25 below has neither a
    // board nor a place in the prefs.
    w.games->answerSignIns(false);
    w.world.level().DurationTime = 15;
    w.game().ReportScore(25);
    EXPECT_EQ(w.stored(15), 0);
    EXPECT_TRUE(w.games->reports.empty());
}

}  // namespace
}  // namespace tap_race
