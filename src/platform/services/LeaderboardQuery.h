#pragma once
// One request for a board's scores: the caller sets the board and how many top entries it wants,
// the games service fills the rest when the load completes. Each request gets its own query, so a
// completion always reads the board it asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tr {

struct LeaderboardEntry {
    std::string playerName;
    std::int64_t value = 0;
    int rank = 0;  // 1 for the best
};

struct LeaderboardQuery {
    static constexpr int kDefaultCount = 10;

    std::string boardId;
    int count = kDefaultCount;

    // Filled by the service when the load completes.
    bool loaded = false;
    std::vector<LeaderboardEntry> top;
    // The signed-in player's entry; absent when nobody is signed in or they have no score there.
    std::optional<LeaderboardEntry> localUserScore;
};

}  // namespace tr
