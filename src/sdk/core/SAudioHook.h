#pragma once
// The framework cannot reach the game's audio: the host fills these hooks at start (the game plays
// its button sound). Empty hooks play nothing.

#include <functional>

namespace InHouseSDK {

struct SAudioHook {
    SAudioHook() = delete;

    // The sound of a framework popup's button press.
    static inline std::function<void()> ButtonSound;
    // The daily reward's gift box opening and the reward landing.
    static inline std::function<void()> UnboxRewardSound;
    static inline std::function<void()> GetRewardSound;

    // A throwing hook is logged; the press goes on.
    static void PlayButton();
    static void PlayUnboxReward();
    static void PlayGetReward();
};

}  // namespace InHouseSDK
