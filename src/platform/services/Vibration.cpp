/*
 * Counts each requested pulse without producing one, and reports that vibration is not supported.
 */
#include "platform/services/Vibration.h"

namespace tr {
namespace {

long& asked() {
    static long count = 0;
    return count;
}

}  // namespace

bool Vibration::supported() {
    return false;
}

void Vibration::pulse(int) {
    ++asked();
}

long Vibration::pulsesAsked() {
    return asked();
}

}  // namespace tr
