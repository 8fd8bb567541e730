/*
 * Lets the players set up a match and reach the sound, rating and leaderboard functions. Toggles
 * write their choice straight into LevelManager, and the start button hides the popup and calls
 * StartGame, which stores the choice. The audio buttons change AudioManager first and then redraw
 * the switches from it, so the popup keeps no copy of those settings. Show must load the current
 * values each time, since they may have changed since the last visit.
 */
#include "game/PopupChoose.h"

#include <string>

#include "game/AnalyticsLabel.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/ScreenMain.h"
#include "game/UiSounds.h"
#include "platform/engine/Log.h"
#include "platform/services/Vibration.h"
#include "sdk/core/SManager.h"
#include "sdk/services/SNativeMobile.h"

namespace tap_race {
namespace {

// The lengths on offer are multiples of this, which turns a length into a toggle position by
// division.
constexpr int kSecondsPerStep = 15;

}  // namespace

// Gives null for a position outside the list as well as for an empty handle, so callers need a
// single check.
tr::Toggle* PopupChoose::ToggleAt(const std::vector<tr::Handle<tr::Toggle>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
}

void PopupChoose::Show(const std::any& data) {
    BasePopup::Show(data);
    ScreenMain::showBoardDetailsOfScreen(false);
    if (LevelManager* level = LevelManager::Instance()) {
        // The list starts at the smallest player count: 3 players is 3 - 2 = position 1. Setting
        // the toggle without notifying keeps its handler from treating this as a choice.
        if (tr::Toggle* players = ToggleAt(listTggNumb, level->PlayerNumb - LevelManager::kMinPlayers))
            players->setIsOnWithoutNotify(true);
        if (tr::Toggle* length = ToggleAt(listTggTime, LevelManager::LengthIndex(level->DurationTime)))
            length->setIsOnWithoutNotify(true);
    }
    // Turned on only after the toggles are set, so that opening the popup makes no click; Hide
    // turns it off again.
    isSound = true;
    RefreshAudioSwitches();
}

void PopupChoose::Hide() {
    BasePopup::Hide();
    isSound = false;
}

void PopupChoose::OnClickedToggleItem_Numb(int v) {
    // The number comes from the template, so it is checked before it can reach LevelManager or
    // serve as a list position.
    if (!LevelManager::IsValidPlayerNumb(v)) {
        tr::Log::warning("PopupChoose: a player toggle reports " + std::to_string(v) + " players; ignored");
        return;
    }
    // The toggle switched off by the group reports too; it must not undo the choice.
    if (tr::Toggle* toggle = ToggleAt(listTggNumb, v - LevelManager::kMinPlayers); toggle && !toggle->isOn())
        return;
    if (isSound) playButtonSound();
    if (LevelManager* level = LevelManager::Instance()) level->PlayerNumb = v;
}

void PopupChoose::OnClickedToggleItem_Time(int v) {
    if (!LevelManager::IsValidDuration(v)) {
        tr::Log::warning("PopupChoose: a length toggle reports " + std::to_string(v) + " s; ignored");
        return;
    }
    // 30 seconds is 30 / 15 - 1 = position 1. A toggle that is now off is the one just replaced
    // and is ignored, while a missing toggle does not block the choice.
    if (tr::Toggle* toggle = ToggleAt(listTggTime, v / kSecondsPerStep - 1); toggle && !toggle->isOn())
        return;
    if (isSound) playButtonSound();
    if (LevelManager* level = LevelManager::Instance()) level->DurationTime = v;
}

void PopupChoose::OnClickedApplyButton() {
    // Two fingers lifting in one frame: the second finds the popup already hidden.
    if (IsHide()) return;
    playButtonSound();
    // Hidden before the match starts, so that a second press is stopped by the check above.
    Hide();
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    level->StartGame();
    // Labels carry the values the match started with, such as choose_time_30 and choose_player_2.
    recordAnalyticsLabel("choose_time_" + std::to_string(level->DurationTime));
    recordAnalyticsLabel("choose_player_" + std::to_string(level->PlayerNumb));
}

void PopupChoose::OnClickedRateButton() {
    InHouseSDK::SManager* sdk = InHouseSDK::SManager::Instance();
    // No native services in force-update mode.
    if (InHouseSDK::SNativeMobile* native = sdk ? sdk->Native() : nullptr) native->GotoRateAppByUrl();
    // Recorded even when there are no native services to open the rating page, so it counts
    // presses and not visits.
    recordAnalyticsLabel("choose_rate");
}

void PopupChoose::OnClickedRankButton() {
    recordAnalyticsLabel("choose_rank");
    // May start a sign-in first, in which case the board opens later.
    if (GameManager* game = GameManager::Instance()) game->ShowLeaderboard();
}

void PopupChoose::OnClickedSoundButton() {
    // The switch is redrawn from the manager's state after the change, so it shows what is in
    // force even if nothing changed.
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchSoundState();
    RefreshAudioSwitches();
}

void PopupChoose::OnClickedMusicButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchMusicState();
    RefreshAudioSwitches();
}

void PopupChoose::onClickedVibrateButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchVibrateState();
    RefreshAudioSwitches();
}

// Runs on Show and after every audio button.
void PopupChoose::RefreshAudioSwitches() {
    if (InHouseSDK::SToggleButton* vibrate = swVibrate.get()) {
        // A switch for a motor the machine lacks would change nothing a player could feel.
        bool felt = canVibrate ? canVibrate() : tr::Vibration::supported();
        vibrate->gameObject().setActive(felt);
    }
    AudioManager* audio = AudioManager::Instance();
    // Visibility of the vibration switch is settled before this point, so it is right even without
    // an audio manager.
    if (!audio) return;
    // The manager reports sound and music as muted, while a switch shows on, hence the negation;
    // vibration is already reported as on.
    if (InHouseSDK::SToggleButton* sound = swSound.get()) sound->Init(!audio->IsSoundMuted());
    if (InHouseSDK::SToggleButton* music = swMusic.get()) music->Init(!audio->IsMusicMuted());
    if (InHouseSDK::SToggleButton* vibrate = swVibrate.get()) vibrate->Init(audio->IsVibrateOn());
}

void PopupChoose::Describe(tr::ComponentInfo<PopupChoose>& info) {
    // The base popup's fields and handlers come first, then this class's own. Templates refer to
    // the handlers by these strings, including the lower-case start of onClickedVibrateButton.
    info.base<BasePopup>()
        .field("listTggNumb", &PopupChoose::listTggNumb)
        .field("listTggTime", &PopupChoose::listTggTime)
        .field("swSound", &PopupChoose::swSound)
        .field("swMusic", &PopupChoose::swMusic)
        .field("swVibrate", &PopupChoose::swVibrate)
        .handler("OnClickedToggleItem_Numb", &PopupChoose::OnClickedToggleItem_Numb)
        .handler("OnClickedToggleItem_Time", &PopupChoose::OnClickedToggleItem_Time)
        .handler("OnClickedApplyButton", &PopupChoose::OnClickedApplyButton)
        .handler("OnClickedRateButton", &PopupChoose::OnClickedRateButton)
        .handler("OnClickedRankButton", &PopupChoose::OnClickedRankButton)
        .handler("OnClickedSoundButton", &PopupChoose::OnClickedSoundButton)
        .handler("OnClickedMusicButton", &PopupChoose::OnClickedMusicButton)
        .handler("onClickedVibrateButton", &PopupChoose::onClickedVibrateButton);
}

}  // namespace tap_race
