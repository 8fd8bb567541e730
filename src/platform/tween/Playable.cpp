/*
 * Moves a timeline forward and turns elapsed time into cycle events for the derived class.
 * advanceTo starts it on the first call, then finishes the cycles that the new time has passed and
 * steps into the one it lands in, with callbacks after the values. Hooks and callbacks may stop
 * the timeline, so halted() is asked again before more work is done.
 */
#include "platform/tween/Playable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tr {
namespace {
// A huge jump in time skips whole cycles past this many rather than stall the frame.
constexpr int kMaxCyclesPerStep = 1000;
}  // namespace

double Playable::totalDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration() * loops_;
}

void Playable::assignLoops(int loops) {
    // Any negative count means endless; none at all still plays once.
    loops_ = loops < 0 ? kEndless : (loops == 0 ? 1 : loops);
}

void Playable::assignTarget(Handle<Object> target) {
    hasTarget_ = bool(target);
    target_ = std::move(target);
}

void Playable::releaseCallbacks() {
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
}

// hasTarget_ tells a target that has gone from one never given; without it an untargeted timeline
// would stop at once.
bool Playable::checkTarget() {
    if (!hasTarget_ || target_) return true;
    stopSilently();
    return false;
}

void Playable::stopSilently() {
    killed_ = true;
    completing_ = false;
    stopChildren();
}

void Playable::invoke(std::function<void()>& fn) {
    if (!fn) return;
    auto held = std::move(fn);
    held();
    if (!fn) fn = std::move(held);
}

// killed_ is set before the end is played, so a kill from a callback returns at once; completing_
// keeps halted() false meanwhile so that the end can still run.
void Playable::kill(bool complete) {
    if (killed_ || finished_) return;
    killed_ = true;
    if (complete) {
        completing_ = true;
        completeNow();
        completing_ = false;
    }
    stopChildren();
}

void Playable::begin() {
    started_ = true;
    cycle_ = 0;
    time_ = 0;
    beginCycle();
}

void Playable::step(double local) {
    stepCycle(local);
    if (!halted()) invoke(onUpdate_);
}

void Playable::advanceTo(double time) {
    if (halted() || !checkTarget()) return;
    if (!started_) {
        begin();
        if (halted()) return;
        time_ = std::max(time, 0.0);
    } else if (time <= time_) {
        return;
    } else {
        time_ = time;
    }
    const double d = duration();
    for (int wraps = 0;; ++wraps) {
        if (wraps == kMaxCyclesPerStep) skipToCycleAt(d);
        // With 1 s cycles, 3 loops and time 2.5, cycles 0 and 1 finish and cycle 2 is stepped to
        // 0.5.
        double local = time_ - double(cycle_) * d;
        if (local + kTimeEpsilon < d) {
            step(std::max(local, 0.0));
            return;
        }
        finishCycle();
        if (halted()) return;
        invoke(onUpdate_);
        if (halted()) return;
        if (loops_ >= 0 && cycle_ + 1 >= loops_) {
            finished_ = true;
            invoke(onComplete_);
            return;
        }
        ++cycle_;
        beginCycle();
        // A zero-length loop plays one cycle per update instead of spinning.
        if (halted() || d <= kTimeEpsilon) return;
    }
}

// With endless cycles of 0.001 s and time 5, this moves cycle_ from 1000 to about 5000; with 2000
// loops it stops at 1999, so the last cycle still ends normally.
void Playable::skipToCycleAt(double d) {
    double whole = std::floor(time_ / d);
    if (loops_ >= 0) whole = std::min(whole, double(loops_ - 1));
    if (whole > cycle_ && whole < double(std::numeric_limits<int>::max())) cycle_ = int(whole);
}

// Finishes the current cycle only; loops still to come are dropped.
void Playable::completeNow() {
    if (finished_ || !checkTarget()) return;
    if (!started_) {
        begin();
        if (halted()) return;
    }
    finishCycle();
    if (halted()) return;
    invoke(onUpdate_);
    if (halted()) return;
    finished_ = true;
    invoke(onComplete_);
}

void Playable::rewind() {
    if (killed_) return;
    started_ = finished_ = false;
    cycle_ = 0;
    time_ = 0;
}

}  // namespace tr
