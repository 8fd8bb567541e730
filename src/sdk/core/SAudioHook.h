#pragma once
// The framework cannot reach the game's audio: the host fills these hooks at start (the game plays
// its button sound, and tells its sound volume). Empty hooks play nothing and read as silence.

#include <functional>

namespace InHouseSDK {

struct SAudioHook {
    SAudioHook() = delete;

    // The sound of a framework popup's button press.
    static inline std::function<void()> ButtonSound;
    // The daily reward's gift box opening and the reward landing.
    static inline std::function<void()> UnboxRewardSound;
    static inline std::function<void()> GetRewardSound;
    // The game's sound effects volume, 0 (off) to 1: what a framework clip plays its sound at.
    static inline std::function<float()> EffectsVolume;

    // A throwing hook is logged; the press goes on.
    static void PlayButton();
    static void PlayUnboxReward();
    static void PlayGetReward();
    // EffectsVolume's answer within 0 to 1; 0 without the hook or when it throws.
    static float SoundVolume();
};

}  // namespace InHouseSDK
