#pragma once
// A program run through the peak launcher (tr_peak_rss), so its peak resident memory is its own and
// not that of the benchmark program it was started from.

#include <string>
#include <vector>

namespace trbench {

struct PeakRun {
    bool ok = false;      // ran, exited with 0, and its peak was read
    double seconds = 0;   // start to exit, the launcher's own start included (about a millisecond)
    long peakKb = 0;      // the program's peak resident memory
    long launcherKb = 0;  // the launcher's, which bounds how far the figure above can be off
    std::string error;
};

// `args` begins with the program's path.
PeakRun runWithPeak(const std::vector<std::string>& args);

}  // namespace trbench
