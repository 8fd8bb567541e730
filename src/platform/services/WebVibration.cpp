/*
 * Asks the browser for a vibration where it offers one, and counts each request whether or not it
 * is felt.
 */
#include "platform/services/Vibration.h"

#include <emscripten.h>

namespace tr {
namespace {

EM_JS(int, trCanVibrate, (), {
    return (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") ? 1 : 0;
});

EM_JS(void, trVibrate, (int ms), {
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

long& asked() {
    static long count = 0;
    return count;
}

}  // namespace

bool Vibration::supported() { return trCanVibrate() != 0; }

void Vibration::pulse(int milliseconds) {
    ++asked();
    // Zero is held back because navigator.vibrate(0) would cancel a vibration already running.
    if (milliseconds > 0 && supported()) trVibrate(milliseconds);
}

long Vibration::pulsesAsked() { return asked(); }

}  // namespace tr
