/*
 * Advances the game and real clocks frame by frame, and answers calendar and wall-clock questions.
 * A set wall clock is a base moment plus the real time passed since, so it stands still between
 * calls to advance.
 */
#include "platform/engine/Time.h"

#include <ctime>

namespace tr {

bool isCalendarDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    // Century years need a multiple of 400: 2000 has a 29 February, 1900 does not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

void Time::advance(double realDelta, bool paused) {
    ++frames_;
    realTime_ += realDelta;
    double unscaled = paused ? 0.0 : realDelta;
    deltaPrecise_ = unscaled * timeScale_;
    unscaledDelta_ = float(unscaled);
    deltaTime_ = float(deltaPrecise_);
    time_ += deltaPrecise_;
}

int64_t Time::unixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Time::wallMillis() const {
    if (!wallSet_) return unixMillis();
    // The 0.5 rounds to the nearest millisecond: 0.0166 s gives 16.6 + 0.5, cut to 17.
    return wallBase_ + int64_t((realTime_ - wallBaseReal_) * 1000.0 + 0.5);
}

void Time::setWallClock(int64_t unixMillis) {
    wallSet_ = true;
    wallBase_ = unixMillis;
    wallBaseReal_ = realTime_;
}

LocalDateTime Time::localNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

}  // namespace tr
