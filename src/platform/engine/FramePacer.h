#pragma once
// Keeps a window's loop to its target frame rate when nothing else does (no vertical sync): after
// each frame it says how long to sleep until the next frame is due. Frames are due on a steady
// beat; a frame that ran late starts a new beat instead of racing to catch up.

namespace tr {

class FramePacer {
  public:
    explicit FramePacer(int framesPerSecond = 60) { setRate(framesPerSecond); }
    void setRate(int framesPerSecond);
    double frameSeconds() const { return frame_; }

    // `now`: seconds since the loop began (the first frame's start) when a frame's work ended.
    // The seconds to sleep, >= 0.
    double sleepAfterFrame(double now);

  private:
    double frame_ = 1.0 / 60;
    double nextDue_ = 0;  // when the last frame was due to end
};

}  // namespace tr
