#pragma once
// The seeded random source. Its own arithmetic (no library distributions), so a seed gives the
// same numbers on every platform.

#include <cstdint>

namespace tr {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    // Integers from min up to, but not including, max (min when the range is empty).
    int range(int min, int max);
    // Floats from min to max, both included.
    float range(float min, float max);
    // A float from 0 to 1, both included.
    float value();
    uint32_t next();

  private:
    uint64_t state_[2];
};

}  // namespace tr
