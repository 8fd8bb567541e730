#pragma once
// A short buzz of the phone's motor, felt as a tap lands. The browser build buzzes where the
// browser offers it; the desktop has no motor, so a pulse there is only counted.

namespace tr {

class Vibration {
  public:
    // Long enough to feel, short enough that fast tapping stays a string of separate taps.
    static constexpr int kTapMilliseconds = 12;

    // Whether a pulse is felt on this machine.
    static bool supported();
    static void pulse(int milliseconds = kTapMilliseconds);
    // Pulses asked for since the program started, felt or not.
    static long pulsesAsked();
};

}  // namespace tr
