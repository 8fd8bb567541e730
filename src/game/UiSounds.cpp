#include "game/UiSounds.h"

#include "game/AudioManager.h"
#include "sdk/core/SAudioHook.h"
#include "ui/UIScaleButton.h"

namespace tap_race {

namespace {

void playEffect(SoundGame sound) {
    // Before the game has set its audio up there is nothing to play through.
    if (AudioManager* audio = AudioManager::Instance(); audio && audio->IsInited())
        audio->PlaySound(sound, 0);
}

}  // namespace

void connectUiSounds() {
    auto click = [] { playEffect(SoundGame::Sound_Button); };
    UIScaleButton::SetClickSound(click);
    InHouseSDK::SAudioHook::ButtonSound = click;  // the framework's dialogs
    InHouseSDK::SAudioHook::UnboxRewardSound = [] { playEffect(SoundGame::Sound_Unbox_Reward); };
    InHouseSDK::SAudioHook::GetRewardSound = [] { playEffect(SoundGame::Sound_GetReward); };
    // A promoted game's clip sounds as loud as the game's own effects.
    InHouseSDK::SAudioHook::EffectsVolume = [] {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->IsInited() ? audio->soundVolume() : 0.0f;
    };
}

void playButtonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundGame::Sound_Button, 0);
}

}  // namespace tap_race
