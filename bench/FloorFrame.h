#pragma once
// The least a software frame of the game's board can cost: a bare SDL software renderer on an
// off-screen surface that clears, fills four opaque zones, copies four cached digit textures turned
// to face their players, and presents. The game's frames are measured against it.

#include <memory>

namespace bench {

class FloorFrame {
  public:
    FloorFrame(int width, int height);
    ~FloorFrame();
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    bool ready() const;
    void draw();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Median microseconds of one floor frame at this size, over a few short rounds.
double floorFrameMicros(int width, int height);

}  // namespace bench
