/*
 * Brings the game up and stands between it and the leaderboard service. OnInited starts the
 * managers and subscribes to the framework's bus, and onStart repeats an earlier sign-in. From
 * then on isActiveGameCenter decides where a score goes: into the preferences while it is false,
 * to the service once it is true. The sign-in event flips that flag, moves the kept score over and
 * runs whatever was waiting for it.
 */
#include "game/GameManager.h"

#include <utility>

#include "foundation/bus/ListenerManager.h"
#include "foundation/bus/SListenerManager.h"
#include "game/AnalyticManager.h"
#include "game/AudioManager.h"
#include "game/DataManager.h"
#include "game/LevelManager.h"
#include "game/UiSounds.h"
#include "platform/engine/Log.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SManager.h"
#include "sdk/services/SGameCenter.h"
#include "ui/UIManager.h"

namespace tap_race {
namespace {

using InHouseSDK::SListenerManager;
using InHouseSDK::SListenType;

// Register and Unregister both build their handler here, so the pair of object and method is the
// same on each side.
InHouseSDK::Handler ActiveCenterHandler(GameManager* game) {
    return {game, &GameManager::OnListen_ActiveGameCenter};
}
InHouseSDK::Handler RewardedHandler(GameManager* game) {
    return {game, &GameManager::OnListen_RewardedVideoAds};
}

template <class Manager>
void InitManager() {
    // A manager that does not exist is skipped, and the rest still start.
    if (Manager* m = Manager::Instance()) m->Init(false);
}

}  // namespace

void GameManager::OnInited() {
    tr::Engine& e = engine();
    e.setMultiTouch(true);
    e.setTargetFrameRate(kFrameRate);
    e.tweens().setDefaultEase(tr::Ease::Linear);

    // The order matters: LevelManager reads its stored settings through DataManager when it
    // initialises, so DataManager has to come before it.
    InitManager<ListenerManager>();
    // The framework's start records labels of its own (the force-update dialog's).
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->ListenForLabels();
    InitManager<InHouseSDK::SManager>();
    InitManager<DataManager>();
    InitManager<AudioManager>();
    connectUiSounds();
    InitManager<UIManager>();
    InitManager<AnalyticManager>();
    InitManager<LevelManager>();

    if (SListenerManager* bus = SListenerManager::Instance()) {
        bus->Register(SListenType::ADS_VIDEO_REWARDED, RewardedHandler(this));
        bus->Register(SListenType::GAMECENTER_AUTHENTICATED, ActiveCenterHandler(this));
    }
}

void GameManager::onStart() {
    DataManager* data = DataManager::Instance();
    // The stored flag outlives a restart, so scores are sent to the service from the start, before
    // the new sign-in has answered.
    isActiveGameCenter = data && data->IsActiveGameCenter();
    if (!isActiveGameCenter) return;
    // Signed in before: sign in again, silently, at every start.
    if (InHouseSDK::SGameCenter* center = Center(true)) center->ActiveGameCenter();
}

InHouseSDK::SGameCenter* GameManager::Center(bool create) {
    InHouseSDK::SManager* sdk = InHouseSDK::SManager::Instance();
    if (!sdk) return nullptr;
    // Only a caller that passes true brings the service into being; reporting a score passes false
    // and accepts null.
    if (!sdk->Center() && create) sdk->CreateGameCenter();
    return sdk->Center();
}

void GameManager::onDestroy() {
    SSingleton::onDestroy();
    // The bus may already be gone at shutdown, hence the check.
    if (SListenerManager* bus = SListenerManager::Instance()) {
        bus->Unregister(SListenType::ADS_VIDEO_REWARDED, RewardedHandler(this));
        bus->Unregister(SListenType::GAMECENTER_AUTHENTICATED, ActiveCenterHandler(this));
    }
}

void GameManager::ReportScore(int score) {
    // Also stops the 0 that GetScore returns when nothing was kept for a length.
    if (score < 1) return;
    LevelManager* level = LevelManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!level || !data) return;
    if (!isActiveGameCenter) {
        data->SaveScore(level->DurationTime, score);
        return;
    }
    InHouseSDK::SGameCenter* center = Center(false);
    if (!center) return;  // no leaderboard service: the score is dropped
    GameConfig* config = data->Config.get();
    // A 45-second match has index 2 and so takes the third id in the list; without designer data
    // the id is empty.
    std::string id = config ? config->LeaderboardId(LevelManager::LengthIndex(level->DurationTime)) : "";
    center->ReportScore(id, std::int64_t(score));
}

void GameManager::ShowLeaderboard() {
    InHouseSDK::SGameCenter* center = Center(true);
    if (!center) return;
    if (isActiveGameCenter) {
        center->ShowLeaderboardUI();
        return;
    }
    // Sign in first; the board opens once the sign-in succeeds, however much later (or at once,
    // should the answer come during the call).
    OnListenActiveCenter = [] {
        if (InHouseSDK::SGameCenter* board = Center(false)) board->ShowLeaderboardUI();
    };
    center->ActiveGameCenter();
}

void GameManager::OnListen_ActiveGameCenter(const InHouseSDK::Payload&) {
    DataManager* data = DataManager::Instance();
    // True only on the first sign-in ever stored on this device; later ones skip the transfer.
    if (data && !data->IsActiveGameCenter()) {
        data->SetActiveGameCenter();
        // Must be set before ReportScore, which would otherwise write the score back to the
        // preferences instead of sending it.
        isActiveGameCenter = true;
        // The score kept for the current length while nobody was signed in goes to its board.
        if (LevelManager* level = LevelManager::Instance()) ReportScore(data->GetScore(level->DurationTime));
    }
    isActiveGameCenter = true;
    // Moved out and cleared before the call, so the action runs once and may itself set a new one
    // without losing it.
    std::function<void()> pending = std::move(OnListenActiveCenter);
    OnListenActiveCenter = nullptr;
    if (pending) pending();
}

void GameManager::ShowAdsBanner(bool isShow) {
    InHouseSDK::SAdsManager* ads = InHouseSDK::SAdsManager::Instance();
    if (!ads) return;
    if (isShow)
        ads->ShowBanner(false);
    else
        ads->HideBanner();
}

void GameManager::OnListen_RewardedVideoAds(const InHouseSDK::Payload&) {}

}  // namespace tap_race
