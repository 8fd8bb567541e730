#pragma once
// Press feedback for a button: the node grows while a finger is down on it and the click sound plays
// at touch-down, through a hook the game's audio fills (the UI layer knows nothing of audio).

#include <functional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace tr {
class Button;
}

namespace tap_race {

class UIScaleButton : public tr::Component {
  public:
    using ClickSound = std::function<void()>;

    float from = 1.0f;  // the uniform scale at rest
    float to = 1.1f;    // the uniform scale while pressed
    bool ignoreSound = false;
    // False: the button's own pressed colour change is switched off.
    bool ignoreTransition = false;

    void OnPointerDown();
    void OnPointerUp();

    // Plays the button click; empty until the game's audio sets it.
    static void SetClickSound(ClickSound play);
    static const ClickSound& GetClickSound();

    static void Describe(tr::ComponentInfo<UIScaleButton>& info);

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    tr::Handle<tr::Button> myBtn;
};

}  // namespace tap_race
