#pragma once
// The tap_race program: puts the real machine services into an engine, loads the scene, and runs
// the frame loop in a window (real clock) or headless (fixed step, optionally scripted).

#include <string>

#include "app/Flags.h"

namespace tr {

class Engine;

class App {
public:
    static constexpr const char* kDefaultScene = "Scenes/Main";
    static constexpr double kDemoSeconds = 3.0;         // a headless run without a script
    static constexpr double kScriptTailSeconds = 1.0;   // after the last command of a script without quit
    static constexpr double kHeadlessLimitSeconds = 3600.0;

    explicit App(Flags flags) : flags_(std::move(flags)) {}
    // The process exit code: 0 done, 1 could not start, 2 bad script.
    int run();

private:
    int runHeadless(Engine& engine);
    int runWindow(Engine& engine);

    Flags flags_;
};

}  // namespace tr
