#pragma once
// What a games-services SDK offers a game: activation, sign-in of the local player, scores per
// board, achievement progress and the service's own screens. Completions arrive on the main thread
// in a later frame, never inside the call.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/LeaderboardQuery.h"

namespace tr {

class GamesService {
  public:
    using Done = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    // Whether the service can be used on this machine at all.
    virtual bool supported() const = 0;
    // Makes this the active back end; sign-in fails until it is. May be called again.
    virtual void activate() = 0;
    virtual bool activated() const = 0;

    // Signs the local player in: silently when one is remembered, else by asking for a name.
    virtual void authenticate(Done done) = 0;
    virtual bool authenticated() const = 0;
    // The signed-in player's name, if any.
    virtual std::optional<std::string> localPlayerName() const = 0;

    // Keeps the better of this and the player's earlier score on the board. Fails while signed out.
    virtual void reportScore(const std::string& boardId, std::int64_t score, Done done) = 0;
    // Fills `query` (top entries, and the player's own when signed in) before `done` runs.
    virtual void loadScores(std::shared_ptr<LeaderboardQuery> query, Done done) = 0;
    // Progress in percent (0 to 100); the best progress so far is kept. Fails while signed out.
    virtual void reportProgress(const std::string& achievementId, double progress, Done done) = 0;

    // The service's screens, drawn over everything until closed. `boardIds` are the boards to
    // offer, in order; empty offers every board that has scores.
    virtual void showLeaderboards(const std::vector<std::string>& boardIds) = 0;
    virtual void showAchievements() = 0;
};

}  // namespace tr
