#pragma once
// The game's only door to the preference store: every game key with its default, read and written
// at once, and the designer data of the game.

#include "foundation/singleton/SSingleton.h"
#include "game/GameConfig.h"

namespace tap_race {

class DataManager : public InHouseSDK::SSingleton<DataManager> {
  public:
    // Designer data; found in the scene at initialisation when not set.
    tr::Handle<GameConfig> Config;

    bool IsDoneFirstPlay();
    void SetEndFirstPlay();
    bool IsDoneTutorial();
    void SetDoneTutorial();
    void SetPLayerNumb(int v);
    int GetPLayerNumb();
    void SetTime(int v);
    int GetTime();
    void SetDonePreviewTut();
    bool IsDonePreviewTut();
    bool IsActiveGameCenter();
    void SetActiveGameCenter();
    // Replaces whatever is stored for that length, higher or lower.
    void SaveScore(int time, int score);
    int GetScore(int time);

    static void Describe(tr::ComponentInfo<DataManager>& info);

  protected:
    void OnInited() override;

  private:
    bool flag(const char* key);
    void setFlag(const char* key);
};

// The designer data, or null while there is no data manager or it has none.
GameConfig* gameConfig();

}  // namespace tap_race
