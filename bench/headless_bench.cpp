// How much faster than real time the headless program plays a 4-player 60-second match without
// screenshots: logic runs every frame, and nothing is drawn since no frame is read.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

bool runProgram(const fs::path& dataDir, const fs::path& scriptFile, long* peakKb = nullptr) {
    std::string exe = TR_TAP_RACE_EXE, data = dataDir.string(), script = scriptFile.string();
    const char* argv[] = {exe.c_str(),  "--headless", "--seed",       "7",    "--data-dir",
                          data.c_str(), "--script",   script.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (peakKb) *peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessFourPlayerMinuteMatch(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tr-bench-match-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "first.txt") << "at 0.5 quit\n";  // the first start's tutorial
    std::ofstream(dir / "match.txt") << matchScript();
    if (!runProgram(dir / "data", dir / "first.txt")) state.SkipWithError("the first start failed");
    double wall = 0;
    long peakKb = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!runProgram(dir / "data", dir / "match.txt", &peakKb))
            state.SkipWithError("the match run failed");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
    state.counters["times_real_time"] = kMatchEnd * double(state.iterations()) / wall;
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessFourPlayerMinuteMatch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
