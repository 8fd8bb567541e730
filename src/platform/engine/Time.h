#pragma once
// Game time (scaled, stops while the app is paused) and real time, advanced by the frame loop.

#include <chrono>
#include <cstdint>

namespace tr {

struct LocalDateTime {
    int year, month, day, hour, minute, second;
    int weekday;  // 0 = Sunday
};

// Whether YEAR-MONTH-DAY is a day of the Gregorian calendar: 29 February only in a leap year, no
// 31 April.
bool isCalendarDate(int year, int month, int day);

class Time {
  public:
    double time() const { return time_; }           // game seconds since start
    float deltaTime() const { return deltaTime_; }  // game seconds of this frame
    double deltaTimePrecise() const { return deltaPrecise_; }
    double realTime() const { return realTime_; }  // real seconds since start
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frames_; }

    // Milliseconds since the Unix epoch, and the local calendar time (wall clock).
    static int64_t unixMillis();
    static LocalDateTime localNow();

    // This engine's wall clock in milliseconds since the Unix epoch: the system clock, or a set
    // moment that then runs on with the frame loop's real time (a fixed clock for tests and scripts).
    int64_t wallMillis() const;
    void setWallClock(int64_t unixMillis);
    void useSystemClock() { wallSet_ = false; }

    // Called by the frame loop with the real length of the frame.
    void advance(double realDelta, bool paused);

  private:
    double time_ = 0, realTime_ = 0, deltaPrecise_ = 0;
    float deltaTime_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    uint64_t frames_ = 0;
    bool wallSet_ = false;
    int64_t wallBase_ = 0;     // the set moment
    double wallBaseReal_ = 0;  // the real time when it was set
};

}  // namespace tr
