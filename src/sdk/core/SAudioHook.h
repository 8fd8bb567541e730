#pragma once
// The framework cannot reach the game's audio: the host fills these hooks at start (the game plays
// its button sound). Empty hooks play nothing.

#include <functional>

namespace InHouseSDK {

struct SAudioHook {
    SAudioHook() = delete;

    // The sound of a framework popup's button press.
    static inline std::function<void()> ButtonSound;

    // A throwing hook is logged; the press goes on.
    static void PlayButton();
};

}  // namespace InHouseSDK
