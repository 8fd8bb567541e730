#pragma once
// The desktop's games service: a local player signs in once with a name (an overlay with a name
// field, "Sign in" and "Cancel") and silently afterwards; best scores per board and achievement
// progress live in DATA/leaderboards.sqlite3; the leaderboard and achievements screens are
// overlays above the game. Completions are posted to the engine's main-thread queue.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/services/GamesService.h"

namespace tr {

class Engine;
class GameObject;
class LeaderboardDb;

class SqliteGamesService final : public GamesService {
  public:
    // Node names, for scripts ("press GAMES_SIGN_IN_OK") and tests.
    static constexpr const char* kSignInRoot = "GAMES_SIGN_IN";
    static constexpr const char* kNameField = "GAMES_NAME_FIELD";
    static constexpr const char* kSignInHint = "GAMES_SIGN_IN_HINT";
    static constexpr const char* kSignInButton = "GAMES_SIGN_IN_OK";
    static constexpr const char* kCancelButton = "GAMES_SIGN_IN_CANCEL";
    static constexpr const char* kBoardRoot = "GAMES_LEADERBOARD";
    static constexpr const char* kBoardTitle = "GAMES_BOARD_TITLE";
    static constexpr const char* kBoardPlayer = "GAMES_BOARD_PLAYER";
    static constexpr const char* kBoardRows = "GAMES_BOARD_ROWS";
    static constexpr const char* kBoardTabPrefix = "GAMES_BOARD_TAB_";  // 1, 2, ...
    static constexpr const char* kBoardClose = "GAMES_BOARD_CLOSE";
    static constexpr const char* kAchievementsRoot = "GAMES_ACHIEVEMENTS";
    static constexpr const char* kAchievementsClose = "GAMES_ACHIEVEMENTS_CLOSE";
    // Under kBoardRows each entry is "Row<rank>" (children "Rank", "Name", "Score"); the player's
    // own entry is highlighted, and sits below the top list as "RowOwn" when it is not in it.
    static constexpr int kSortOrder = 31000;
    static constexpr int kMaxNameLength = 20;
    static constexpr int kMaxIdLength = 200;
    static constexpr const char* kDefaultName = "Player";

    // Opens (or creates) FOLDER/leaderboards.sqlite3; the overlays go into ENGINE's scene.
    SqliteGamesService(Engine& engine, const std::filesystem::path& folder);
    ~SqliteGamesService() override;
    SqliteGamesService(const SqliteGamesService&) = delete;
    SqliteGamesService& operator=(const SqliteGamesService&) = delete;

    bool supported() const override { return true; }
    void activate() override { activated_ = true; }
    bool activated() const override { return activated_; }

    void authenticate(Done done) override;
    bool authenticated() const override { return player_.has_value(); }
    std::optional<std::string> localPlayerName() const override { return player_; }

    void reportScore(const std::string& boardId, std::int64_t score, Done done) override;
    void loadScores(std::shared_ptr<LeaderboardQuery> query, Done done) override;
    void reportProgress(const std::string& achievementId, double progress, Done done) override;

    void showLeaderboards(const std::vector<std::string>& boardIds) override;
    void showAchievements() override;

    // What the sign-in overlay's buttons do; the name is trimmed and must not be empty.
    void submitSignIn(const std::string& name);
    void cancelSignIn();
    // The open screens, or none.
    GameObject* signInOverlay() const { return signIn_.get(); }
    GameObject* leaderboardOverlay() const { return board_.get(); }
    GameObject* achievementsOverlay() const { return achievements_.get(); }
    // The board the leaderboard screen shows.
    const std::string& shownBoard() const { return shownBoard_; }
    void showBoard(size_t index);

  private:
    // The store, opened by the first call: a start that never signs in or scores never opens it.
    LeaderboardDb& db();
    void complete(Done done, bool success);
    void finishSignIn(bool success);
    void openSignIn();
    void closeLeaderboard();
    void closeAchievements();
    void fillRows(GameObject& rows, const LeaderboardQuery& query);

    Engine& engine_;
    std::filesystem::path folder_;
    std::unique_ptr<LeaderboardDb> db_;
    bool activated_ = false;
    std::optional<std::string> player_;
    std::vector<Done> waitingForSignIn_;
    Handle<GameObject> signIn_, board_, achievements_;
    std::vector<std::string> boards_;  // the tabs of the leaderboard screen
    std::string shownBoard_;
    // Read by the overlays' buttons, which may outlive a replaced service.
    std::shared_ptr<SqliteGamesService*> self_;
};

}  // namespace tr
