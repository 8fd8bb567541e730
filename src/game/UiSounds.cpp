#include "game/UiSounds.h"

#include "game/AudioManager.h"
#include "sdk/core/SAudioHook.h"
#include "ui/UIScaleButton.h"

namespace tap_race {

void connectUiSounds() {
    auto click = [] {
        // Before the game has set its audio up there is nothing to play through.
        if (AudioManager* audio = AudioManager::Instance(); audio && audio->IsInited())
            audio->PlaySound(SoundGame::Sound_Button, 0);
    };
    UIScaleButton::SetClickSound(click);
    InHouseSDK::SAudioHook::ButtonSound = click;  // the framework's dialogs
}

}  // namespace tap_race
