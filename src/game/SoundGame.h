#pragma once
// The game's sound effects by name, and where each one's clip lives under the assets folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace tap_race {

enum class SoundGame : std::int32_t {
    Sound_Button = 0,
    Sound_GetReward = 1,
    Sound_Count = 2,
    Sound_Unbox_Reward = 3,  // has no clip: asking for it never sounds
    Sound_Over = 4,
    Sound_Tutorial = 5,
    Sound_Notify = 6,
};

// The resource path of the effect's clip; "" for Sound_Unbox_Reward and values outside the list.
std::string_view SoundGamePath(SoundGame sound);
// "Sound_Count"; a value outside the list reads as its number.
std::string SoundGameName(SoundGame sound);

}  // namespace tap_race
