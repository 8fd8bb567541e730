#pragma once
// The setup popup, the game's menu: how many play (2 to 4), how long a match lasts (15 to 60 s),
// the start button, the rate and leaderboard buttons, the sound and music switches, and the tap
// buzz's switch where the machine can buzz.

#include <any>
#include <functional>
#include <vector>

#include "platform/ui/Toggle.h"
#include "ui/BasePopup.h"
#include "ui/SToggleButton.h"

namespace tap_race {

class PopupChoose : public BasePopup {
  public:
    // Designer-set. Element i stands for i + 2 players.
    std::vector<tr::Handle<tr::Toggle>> listTggNumb;
    // Designer-set. Element i stands for 15 x (i + 1) seconds.
    std::vector<tr::Handle<tr::Toggle>> listTggTime;
    // True while shown: only the player's own toggle changes sound.
    bool isSound = false;
    // Designer-set: the looks of the sound and music switches.
    tr::Handle<InHouseSDK::SToggleButton> swSound, swMusic;
    // Designer-set: the tap buzz's switch, shown only where a buzz is felt.
    tr::Handle<InHouseSDK::SToggleButton> swVibrate;
    // Whether a buzz is felt here (the machine's answer; tests choose).
    static inline std::function<bool()> canVibrate;

    void Init() override { BasePopup::Init(); }
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override {}
    void OnClickedBackButton() override {}
    void OnChangeLanguage() override {}

    // Each toggle of a group reports its change with its own value; only the one turning on acts.
    void OnClickedToggleItem_Numb(int v);
    void OnClickedToggleItem_Time(int v);
    void OnClickedApplyButton();
    void OnClickedRateButton();
    void OnClickedRankButton();
    void OnClickedSoundButton();
    void OnClickedMusicButton();
    void onClickedVibrateButton();

    static void Describe(tr::ComponentInfo<PopupChoose>& info);

  private:
    static tr::Toggle* ToggleAt(const std::vector<tr::Handle<tr::Toggle>>& list, int index);
    // The switches show the audio manager's current state.
    void RefreshAudioSwitches();
};

}  // namespace tap_race
