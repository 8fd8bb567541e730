#include "platform/engine/FramePacer.h"

#include <algorithm>

namespace tr {

void FramePacer::setRate(int framesPerSecond) {
    frame_ = 1.0 / std::max(1, framesPerSecond);
}

double FramePacer::sleepAfterFrame(double now) {
    nextDue_ += frame_;
    // A frame later than a whole beat: the beat starts again from now.
    if (now > nextDue_) nextDue_ = now;
    return std::max(0.0, nextDue_ - now);
}

}  // namespace tr
