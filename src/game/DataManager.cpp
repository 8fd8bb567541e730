/*
 * Wraps the engine's integer preferences in named getters and setters, and finds the designer data
 * during initialisation. The yes/no keys share one pair of helpers; the match settings and scores
 * go to the store directly. Values come back as stored, without a range check, so LevelManager
 * checks the player count and match length itself.
 */
#include "game/DataManager.h"

#include <string>

#include "game/Constant.h"
#include "platform/engine/Log.h"

namespace tap_race {

// Callers must expect null, both before a manager exists and when the scene holds no GameConfig.
GameConfig* gameConfig() {
    DataManager* data = DataManager::Instance();
    return data ? data->Config.get() : nullptr;
}

void DataManager::OnInited() {
    if (!Config) Config = engine().scene().findObjectOfType<GameConfig>(true);
    if (!Config) tr::Log::warning("DataManager: the scene has no GameConfig; players get plain colours");
    // The first-play mark is written once; later starts leave here.
    if (IsDoneFirstPlay()) return;
    SetEndFirstPlay();
    // Sound and music need no write here: the audio manager reads absent volume keys as on and
    // stores them as floats itself.
}

bool DataManager::flag(const char* key) {
    // An absent key reads as 0 and so as false; a stored value other than 1 is false too.
    return engine().prefs().getInt(key, 0) == 1;
}

void DataManager::setFlag(const char* key) {
    engine().prefs().setInt(key, 1);
}

bool DataManager::IsDoneFirstPlay() {
    return flag(Constant::PLAY_PREF_FIRST_PLAY);
}
void DataManager::SetEndFirstPlay() {
    setFlag(Constant::PLAY_PREF_FIRST_PLAY);
}
bool DataManager::IsDoneTutorial() {
    return flag(Constant::PLAY_PREF_TUTORIAL);
}
void DataManager::SetDoneTutorial() {
    setFlag(Constant::PLAY_PREF_TUTORIAL);
}
bool DataManager::IsDonePreviewTut() {
    return flag(Constant::PLAY_PREF_PREVIEW_TUT);
}
void DataManager::SetDonePreviewTut() {
    setFlag(Constant::PLAY_PREF_PREVIEW_TUT);
}
bool DataManager::IsActiveGameCenter() {
    return flag(Constant::PLAY_PREF_GAME_CENTER);
}
void DataManager::SetActiveGameCenter() {
    setFlag(Constant::PLAY_PREF_GAME_CENTER);
}

void DataManager::SetPLayerNumb(int v) {
    engine().prefs().setInt(Constant::PLAY_PREF_PLAYER_NUMB, v);
}

int DataManager::GetPLayerNumb() {
    return engine().prefs().getInt(Constant::PLAY_PREF_PLAYER_NUMB, Constant::DEAULT_PLAYER_NUMB);
}

void DataManager::SetTime(int v) {
    engine().prefs().setInt(Constant::PLAY_PREF_TIME, v);
}

int DataManager::GetTime() {
    return engine().prefs().getInt(Constant::PLAY_PREF_TIME, Constant::DEAULT_TIME);
}

void DataManager::SaveScore(int time, int score) {
    // The length is part of the key, so a 30-second match uses PLAY_PREF_LEADERBOARD_30 and each
    // length keeps its own score.
    engine().prefs().setInt(Constant::PLAY_PREF_LEADERBOARD + std::to_string(time), score);
}

int DataManager::GetScore(int time) {
    // 0 stands for no score yet, which GameManager::ReportScore ignores.
    return engine().prefs().getInt(Constant::PLAY_PREF_LEADERBOARD + std::to_string(time), 0);
}

void DataManager::Describe(tr::ComponentInfo<DataManager>& info) {
    SSingleton::Describe(info);
    info.field("Config", &DataManager::Config);
}

}  // namespace tap_race
