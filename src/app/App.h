#pragma once
// The tap_race program: an engine with the target's backends in it, the scene, and one frame per
// tick, in a window (real clock) or headless (fixed step, optionally scripted). The desktop runs
// the ticks in a loop; a browser calls tick() from its own frame callback.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Backends.h"
#include "app/Flags.h"
#include "app/Script.h"

namespace tr {

class Engine;
class ScriptRunner;
class UiSystem;

class App {
  public:
    static constexpr const char* kDefaultScene = "Scenes/Main";
    static constexpr double kDemoSeconds = 3.0;  // a headless run without a script
    static constexpr double kHeadlessLimitSeconds = 3600.0;
    static constexpr double kLongestFrame = 0.1;  // a window frame's time step at most

    App(Flags flags, BackendBuilder buildBackends);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Makes the engine, puts the backends in and loads the scene; false (exitCode() says why) when
    // the program cannot start.
    bool start();
    // One frame; false once the program is done, with exitCode() set.
    bool tick();
    // 0 done, 1 could not start, 2 bad script.
    int exitCode() const { return exitCode_; }
    // start, then tick until done, keeping to the target frame rate where vsync does not.
    int run();

  private:
    bool fail(int code);
    bool tickHeadless();
    bool tickWindow();
    bool finishHeadless();

    Flags flags_;
    BackendBuilder buildBackends_;
    int exitCode_ = 0;
    bool done_ = false;
    std::vector<ScriptCommand> commands_;
    double headlessEnd_ = kDemoSeconds;
    std::chrono::steady_clock::time_point last_;
    bool minimised_ = false, unfocused_ = false;

    // The run's wall clock as of the last frame, for log lines from any thread (with --clock).
    std::atomic<std::int64_t> logMoment_{0};

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<WindowEventSource> windowEvents_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace tr
