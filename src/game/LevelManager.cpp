/*
 * Holds the settings and state of a match and moves it from one stage to the next. The setup popup
 * writes PlayerNumb and DurationTime, StartGame stores them and hands over to the main screen,
 * TimeOut ends the match and tells the listeners, and PlayAgain returns to the popup. Other
 * classes are reached through their singletons and checked for null, so a missing one skips its
 * own part only.
 */
#include "game/LevelManager.h"

#include <string>

#include "foundation/bus/ListenerManager.h"
#include "game/AnalyticManager.h"
#include "game/AudioManager.h"
#include "game/Constant.h"
#include "game/DataManager.h"
#include "game/GameManager.h"
#include "game/PopupChoose.h"
#include "game/PopupTutorial.h"
#include "game/ScreenMain.h"
#include "platform/engine/Log.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SManager.h"
#include "ui/UIManager.h"

namespace tap_race {

bool LevelManager::IsValidPlayerNumb(int v) {
    return v >= kMinPlayers && v <= kMaxPlayers;
}

bool LevelManager::IsValidDuration(int v) {
    return v == 15 || v == 30 || v == 45 || v == 60;
}

int LevelManager::LengthIndex(int duration) {
    // Whole-number division, then a clamp to 1 to 4: 45 gives 3 and index 2, 10 gives 0 and is
    // raised to index 0, 90 gives 6 and is lowered to index 3.
    int steps = duration / 15;
    if (steps > 4) steps = 4;
    if (steps < 1) steps = 1;
    return steps - 1;
}

// Each setting is checked alone, so a bad player count does not discard a good length. The
// replacement stays in memory; the store is rewritten at the next StartGame.
void LevelManager::OnInited() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    int players = data->GetPLayerNumb();
    int duration = data->GetTime();
    // A damaged or edited store must not reach the toggles or the clock.
    if (!IsValidPlayerNumb(players)) {
        tr::Log::warning("LevelManager: stored player count " + std::to_string(players) +
                         " is not 2 to 4; using " + std::to_string(Constant::DEAULT_PLAYER_NUMB));
        players = Constant::DEAULT_PLAYER_NUMB;
    }
    if (!IsValidDuration(duration)) {
        tr::Log::warning("LevelManager: stored match length " + std::to_string(duration) +
                         " is not 15, 30, 45 or 60; using " + std::to_string(Constant::DEAULT_TIME));
        duration = Constant::DEAULT_TIME;
    }
    PlayerNumb = players;
    DurationTime = duration;
}

void LevelManager::onStart() {
    DataManager* data = DataManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!data || !ui) return;
    if (data->IsDoneTutorial()) {
        ui->ShowPopup<PopupChoose>();
        return;
    }
    // Marked as done before it is shown, so a tutorial broken off by closing the game does not
    // come back at the next start.
    data->SetDoneTutorial();
    ui->ShowScreen<ScreenMain>();
    ui->ShowPopup<PopupTutorial>();
}

void LevelManager::StartGame() {
    std::uint64_t frame = engine().time().frameCount();
    // Two fingers on the start button in one frame press it twice; that is still one match.
    if (State == GameState::Start && frame == startFrame_) return;
    // startFrame_ begins at UINT64_MAX, a value no real frame count reaches, so the first start is
    // never taken for a repeat.
    startFrame_ = frame;

    if (DataManager* data = DataManager::Instance()) {
        // The choice is stored here and not when a toggle changes, so a selection that never led
        // to a match is not remembered.
        data->SetPLayerNumb(PlayerNumb);
        data->SetTime(DurationTime);
    }
    // Set before the screen is started, so a second press in this frame is already turned away.
    // Taps do not count yet; that needs In_Game.
    State = GameState::Start;
    // The strip would cover the bottom zones and turn their taps into ad clicks.
    if (GameManager* game = GameManager::Instance()) game->ShowAdsBanner(false);
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenMain>({}, true);
        if (ScreenMain* screen = ui->GetExistScreen<ScreenMain>()) screen->StartGame();
    }
    ++MatchNumber;
    if (AnalyticManager* analytics = AnalyticManager::Instance())
        analytics->Record("level_match_" + std::to_string(MatchNumber));
}

void LevelManager::TimeOut() {
    // The state changes before the broadcast, so listeners already see the match as ended.
    State = GameState::End;
    if (ListenerManager* bus = ListenerManager::Instance()) bus->Broadcast(ListenType::TIME_OUT);
}

void LevelManager::PlayAgain() {
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->ShowPopup<PopupChoose>();
        if (ScreenMain* screen = ui->GetExistScreen<ScreenMain>()) screen->ClearGame();
    }
    InHouseSDK::SManager* sdk = InHouseSDK::SManager::Instance();
    InHouseSDK::SDataManager* flags = InHouseSDK::SDataManager::Instance();
    // Either source is enough to count as rated. This only decides the sound; RateUs is called in
    // both cases.
    bool rated = (sdk && sdk->IsRated) || (flags && flags->IsDoneRatedApp());
    if (!rated)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundGame::Sound_Notify, 0);
    if (sdk) sdk->RateUs(false);
}

}  // namespace tap_race
