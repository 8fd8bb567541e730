#pragma once
// Lets the UI layer's buttons sound through the game's audio: UIScaleButton's click hook plays
// Sound_Button on the audio manager once that manager has been initialised.

namespace tap_race {

void connectUiSounds();

// The popups' own buttons; a missing sound is logged and the sounds loaded again.
void playButtonSound();

}  // namespace tap_race
