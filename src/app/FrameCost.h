#pragma once
// What frames cost, for the browser's benchmark page: the time of each frame's work (input, logic,
// drawing) in milliseconds, kept for the last frames, summed up as mean, 95th percentile and worst.

#include <cstddef>
#include <string>
#include <vector>

namespace tr {

class FrameCost {
  public:
    static constexpr std::size_t kKept = 4096;

    void record(double milliseconds);
    void clear() { samples_.clear(), next_ = 0, total_ = 0; }

    std::size_t frames() const { return total_; }
    double mean() const;
    // The value 95 % of the kept frames stay at or under (nearest rank).
    double percentile95() const;
    double worst() const;
    // {"frames": n, "meanMs": x, "p95Ms": y, "worstMs": z}
    std::string json() const;

  private:
    std::vector<double> samples_;  // a ring of the last kKept frames
    std::size_t next_ = 0;
    std::size_t total_ = 0;
};

}  // namespace tr
