/*
 * Keeps frame times in a ring of at most kKept samples and works out mean, percentile and worst
 * from it on demand, while the frame count goes on past the ring's size.
 */
#include "app/FrameCost.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

namespace tr {

void FrameCost::record(double milliseconds) {
    if (samples_.size() < kKept)
        samples_.push_back(milliseconds);
    else
        samples_[next_] = milliseconds;
    // Moves on while the ring fills too, so it is back at 0, the oldest sample, once kKept are
    // held.
    next_ = (next_ + 1) % kKept;
    ++total_;
}

double FrameCost::mean() const {
    if (samples_.empty()) return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) / double(samples_.size());
}

double FrameCost::percentile95() const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Ten samples give 9.5, rounded up to rank 10, which is index 9.
    auto rank = std::size_t(std::ceil(0.95 * double(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

double FrameCost::worst() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

std::string FrameCost::json() const {
    return nlohmann::json{
        {"frames", total_}, {"meanMs", mean()}, {"p95Ms", percentile95()}, {"worstMs", worst()}}
        .dump();
}

}  // namespace tr
