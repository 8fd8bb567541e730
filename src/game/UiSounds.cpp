#include "game/UiSounds.h"

#include "game/AudioManager.h"
#include "ui/UIScaleButton.h"

namespace tap_race {

void connectUiSounds() {
    UIScaleButton::SetClickSound([] {
        // Before the game has set its audio up there is nothing to play through.
        if (AudioManager* audio = AudioManager::Instance(); audio && audio->IsInited())
            audio->PlaySound(SoundGame::Sound_Button, 0);
    });
}

}  // namespace tap_race
