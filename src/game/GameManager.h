#pragma once
// The game's root, placed in the main scene: sets the engine up for several fingers at 60 frames a
// second, initialises every manager in order, and links the game to the leaderboards: a match's top
// score is kept per match length until the player has signed in, and reported once they have.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/bus/Payload.h"
#include "foundation/singleton/SSingleton.h"

namespace InHouseSDK {
class SGameCenter;
}

namespace tap_race {

class GameManager : public InHouseSDK::SSingleton<GameManager> {
  public:
    static constexpr int kFrameRate = 60;

    bool IsActiveGameCenter() const { return isActiveGameCenter; }

    // The top score of a match; scores below 1 are neither kept nor sent. Kept for the match length
    // while the player has never signed in; sent to that length's board once they have.
    void ReportScore(int score);
    // Opens the leaderboards, signing in first when needed.
    void ShowLeaderboard();
    // The banner switch: shows or hides the mediation's banner (the game itself leaves the banner
    // to the mediation).
    void ShowAdsBanner(bool isShow);

    void OnListen_ActiveGameCenter(const InHouseSDK::Payload& val);
    void OnListen_RewardedVideoAds(const InHouseSDK::Payload& val);

  protected:
    void OnInited() override;
    void onStart() override;
    void onDestroy() override;

  private:
    // The framework's leaderboard component, made first when `create` and missing; none without a
    // framework.
    static InHouseSDK::SGameCenter* Center(bool create);

    bool isActiveGameCenter = false;
    // Runs once after the next successful sign-in.
    std::function<void()> OnListenActiveCenter;
};

}  // namespace tap_race
