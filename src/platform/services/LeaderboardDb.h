#pragma once
// The local games service's storage: who is signed in, the best score of each player on each
// board, and achievement progress, in an SQLite file in the data folder. Each write is committed
// at once; a damaged file is moved aside and a fresh one started.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LeaderboardQuery.h"

namespace tr {

inline constexpr std::string_view kLeaderboardsFileName = "leaderboards.sqlite3";

struct AchievementProgress {
    std::string id;
    double progress = 0;
};

class LeaderboardDb {
  public:
    // FOLDER/leaderboards.sqlite3, opened or created. Never fails: when no file can be used the
    // error is logged and the data lives in memory for this run.
    static std::unique_ptr<LeaderboardDb> open(const std::filesystem::path& folder);
    ~LeaderboardDb();
    LeaderboardDb(const LeaderboardDb&) = delete;
    LeaderboardDb& operator=(const LeaderboardDb&) = delete;

    // False when the data only lives in memory.
    bool persistent() const;

    // The remembered player, or none.
    std::optional<std::string> signedInPlayer();
    bool rememberPlayer(const std::string& name);

    // Keeps the higher of `value` and the stored score; `when` (unix ms) orders equal scores.
    bool reportScore(const std::string& player, const std::string& board, std::int64_t value,
                     std::int64_t when);
    // Fills the top of the board and, for a named player, their entry. False when the read failed.
    bool loadScores(const std::optional<std::string>& player, LeaderboardQuery& query);
    // Every board with at least one score, by name.
    std::vector<std::string> boards();
    // Of `boards`, the one the player last set a best score on.
    std::optional<std::string> latestBoard(const std::string& player, const std::vector<std::string>& boards);

    bool reportProgress(const std::string& player, const std::string& achievementId, double progress);
    std::vector<AchievementProgress> achievements(const std::string& player);

    struct Impl;  // the connection; defined beside the SQL

  private:
    explicit LeaderboardDb(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tr
