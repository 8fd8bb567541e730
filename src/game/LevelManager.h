#pragma once
// Match control: the settings of the next match, the state that gates tapping, and the three
// transitions of a match (start, time-out, play again). It also decides what the player sees first.

#include <cstdint>

#include "foundation/singleton/SSingleton.h"
#include "game/GameState.h"

namespace tap_race {

class LevelManager : public InHouseSDK::SSingleton<LevelManager> {
  public:
    static constexpr int kMinPlayers = 2;
    static constexpr int kMaxPlayers = 4;

    int PlayerNumb = 2;
    // Whole seconds; replaced by the stored length at initialisation.
    int DurationTime = 30;
    GameState State = GameState::Ready;
    // Matches started in this run; never stored.
    int MatchNumber = 0;

    void StartGame();
    void TimeOut();
    void PlayAgain();

    // What the setup popup offers: 2 to 4 players, 15, 30, 45 or 60 seconds.
    static bool IsValidPlayerNumb(int v);
    static bool IsValidDuration(int v);
    // 15 -> 0, 30 -> 1, 45 -> 2, 60 -> 3; shorter lengths give 0 and longer ones 3.
    static int LengthIndex(int duration);

  protected:
    void OnInited() override;
    void onStart() override;

  private:
    std::uint64_t startFrame_ = UINT64_MAX;  // the frame of the last StartGame
};

}  // namespace tap_race
