// How much faster than real time the headless program plays a 4-player 60-second match without
// screenshots, and its own peak resident memory: logic runs every frame, and nothing is drawn since
// no frame is read.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PeakRun.h"

namespace {

namespace fs = std::filesystem;
using trbench::PeakRun;
using trbench::runWithPeak;

constexpr double kMatchEnd = 75.0;  // setup, countdown, the 60-second match and the results

// The setup popup's choices, then a tap every 50 ms across the four zones of a 540x960 board.
std::string matchScript() {
    std::ostringstream s;
    s << "at 2.5 press TogglePlayers4\nat 2.7 press ToggleTime60\nat 3 press ButtonApply\n";
    const int zones[4][2] = {{135, 240}, {405, 240}, {135, 720}, {405, 720}};
    int n = 0;
    for (double t = 7; t < 67; t += 0.05, ++n)
        s << "at " << t << " tap " << zones[n % 4][0] << " " << zones[n % 4][1] << "\n";
    s << "at " << kMatchEnd << " quit\n";
    return s.str();
}

PeakRun runProgram(const fs::path& dataDir, const fs::path& scriptFile) {
    return runWithPeak({TR_TAP_RACE_EXE, "--headless", "--seed", "7", "--data-dir", dataDir.string(),
                        "--script", scriptFile.string()});
}

void BM_HeadlessFourPlayerMinuteMatch(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tr-bench-match-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "first.txt") << "at 0.5 quit\n";  // the first start's tutorial
    std::ofstream(dir / "match.txt") << matchScript();
    if (!runProgram(dir / "data", dir / "first.txt").ok) state.SkipWithError("the first start failed");
    double wall = 0;
    long peakKb = 0, launcherKb = 0;
    for (auto _ : state) {
        PeakRun run = runProgram(dir / "data", dir / "match.txt");
        if (!run.ok) state.SkipWithError(("the match run failed: " + run.error).c_str());
        state.SetIterationTime(run.seconds);
        wall += run.seconds;
        peakKb = std::max(peakKb, run.peakKb);
        launcherKb = std::max(launcherKb, run.launcherKb);
    }
    // The program's own peak, the largest of the runs; the launcher's stays far below it.
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
    state.counters["launcher_rss_MB"] = double(launcherKb) / 1024.0;
    state.counters["times_real_time"] = kMatchEnd * double(state.iterations()) / wall;
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessFourPlayerMinuteMatch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
