#pragma once
// A running set driven frame by frame at the headless fixed step, for the tween tests.

#include <cmath>

#include "platform/tween/Tweens.h"

namespace tr::testing {

constexpr double kStep = 1.0 / 60.0;

inline int framesFor(double seconds) {
    return int(std::lround(seconds * 60));
}

struct FrameClock {
    Tweens& tweens;
    double step = kStep;
    int frame = -1;  // the first update is frame 0, the start at elapsed 0

    void tick() {
        tweens.update(step);
        ++frame;
    }
    void runTo(int lastFrame) {
        while (frame < lastFrame)
            tick();
    }
};

}  // namespace tr::testing
