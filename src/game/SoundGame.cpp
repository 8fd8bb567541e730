/*
 * Two switches map an effect to its clip path and to its identifier text; neither keeps any state.
 */
#include "game/SoundGame.h"

#include <string>

namespace tap_race {

// The view points at a string literal, so it stays valid for the whole run.
std::string_view SoundGamePath(SoundGame sound) {
    switch (sound) {
        case SoundGame::Sound_Button:
            return "Audios/sound_clickbutton";
        case SoundGame::Sound_GetReward:
            return "Audios/sound_getreward";
        case SoundGame::Sound_Count:
            return "Audios/sound_count";
        case SoundGame::Sound_Over:
            return "Audios/sound_over";
        case SoundGame::Sound_Tutorial:
            return "Audios/sound_tutorial";
        case SoundGame::Sound_Notify:
            return "Audios/sound_notify";
        // Leaves the switch for the empty path below, the same answer a number outside the list
        // gets.
        case SoundGame::Sound_Unbox_Reward:
            break;
    }
    return {};
}

std::string SoundGameName(SoundGame sound) {
    switch (sound) {
        case SoundGame::Sound_Button:
            return "Sound_Button";
        case SoundGame::Sound_GetReward:
            return "Sound_GetReward";
        case SoundGame::Sound_Count:
            return "Sound_Count";
        case SoundGame::Sound_Unbox_Reward:
            return "Sound_Unbox_Reward";
        case SoundGame::Sound_Over:
            return "Sound_Over";
        case SoundGame::Sound_Tutorial:
            return "Sound_Tutorial";
        case SoundGame::Sound_Notify:
            return "Sound_Notify";
    }
    // The switch has no default, so a value cast from outside the list ends up here: SoundGame(9)
    // gives "9".
    return std::to_string(std::int32_t(sound));
}

}  // namespace tap_race
