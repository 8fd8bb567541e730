#pragma once
// The framework's front to the games service: signs the local player in, opens the leaderboard
// screen, posts scores, reads the player's own score back, and reports achievements. Every call
// into the service is guarded: a failure is logged as "------ <operation> - EXCEPTION : <why>" and
// the component carries on. It keeps no sign-in state of its own; it asks the service each time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace tr {
class GamesService;
struct LeaderboardQuery;
}  // namespace tr

namespace InHouseSDK {

struct GameCenterModel;

class SGameCenter : public tr::Component {
  public:
    using OnComplete = std::function<void(std::int64_t)>;

    // The query of the most recent RetrieveScore (its completion reads its own, not this one).
    std::shared_ptr<tr::LeaderboardQuery> m_Leaderboard;
    // The configuration's section; none until Init. Points into the configuration tree.
    GameCenterModel* data = nullptr;
    GameCenterModel* Data() const { return data; }

    // None leaves the component as it was; IsOn exactly 1 also signs in.
    void Init(GameCenterModel* value);
    // Trims the section's board id, activates the service and signs in (broadcasting
    // GAMECENTER_AUTHENTICATED on success). Nothing without a section or on an unsupported device.
    void ActiveGameCenter();
    void ProcessAuthentication(bool success);
    // Records "s_leaderboard" and opens the service's leaderboard screen on the configured boards.
    void ShowLeaderboardUI();
    bool IsInitialized() const;
    bool IsAvailable() const;
    // To the section's board.
    void ReportScore(int score);
    // Dropped while not signed in.
    void ReportScore(const std::string& leaderboardID, std::int64_t score);
    // The player's own score on the board, or -1 (not loaded, no score). Never answers while
    // not signed in.
    void RetrieveScore(const std::string& leaderboardID, OnComplete onComplete);
    void ShowAchievenment();
    void ReportAchievement(const std::string& achievementId, double progress);

  private:
    // The running engine's service; throws when there is none, for the guards to report.
    static tr::GamesService& Service();
    void Authenticate(tr::GamesService& service);
};

}  // namespace InHouseSDK
