// Frame cost of the headless engine: the toolkit sandbox and a 500-node UI tree, logic only and
// with software rendering at 540x960; start-up to the first frame and peak memory of the program.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PeakRun.h"
#include "app/Sandbox.h"
#include "foundation/FoundationComponents.h"
#include "game/GameComponents.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "sdk/SdkComponents.h"
#include "ui/UiComponents.h"

extern char** environ;

namespace {

// An engine with a UI system and the registered component types, built anew for each benchmark
// run. The engine is declared first so that it outlives the UI system, which was built on it.
struct Rig {
    tr::Engine engine;
    std::unique_ptr<tr::UiSystem> ui;
    explicit Rig(bool render) {
        // The renderer has to be set before the UI system is made, since engine.renderer() is read
        // at that moment.
        if (render) engine.setRenderer(tr::createHeadlessRenderer(540, 960));
        ui = std::make_unique<tr::UiSystem>(engine, engine.renderer());
        tr::registerPlatformComponents(engine.components());
        InHouseSDK::registerFoundationComponents(engine.components());
        tap_race::registerUiComponents(engine.components());
        InHouseSDK::registerSdkComponents(engine.components());
        tap_race::registerGameComponents(engine.components());
        engine.components().add<tr::Sandbox>("Sandbox");
    }
    // Members are destroyed only after this body, so the unload and the step that follows it still
    // run with the UI system alive.
    ~Rig() { engine.scene().unloadScene(), engine.step(); }
};

// 100 panels, each an image with a label and two badges: 501 nodes under the canvas.
void buildTree(tr::Engine& engine) {
    auto& canvas = engine.scene().create("Canvas");
    canvas.addComponent<tr::Canvas>();
    canvas.addComponent<tr::CanvasScaler>();
    for (int i = 0; i < 100; ++i) {
        auto& panel = engine.scene().create("Panel" + std::to_string(i), &canvas);
        panel.rect().setSizeDelta({200, 80});
        // Five columns 210 apart and twenty rows 90 apart leave a gap of 10 around panels of
        // 200x80. Panel 7 is in column 2, row 1, and lands at (0, -810).
        panel.rect().setAnchoredPosition({float(i % 5) * 210 - 420, float(i / 5) * 90 - 900});
        panel.addComponent<tr::Image>().setCornerRadius(16);
        auto& label = engine.scene().create("Label", &panel);
        label.rect().stretchToParent();
        label.addComponent<tr::Text>().setText("Player <b>" + std::to_string(i) + "</b>");
        // With three badges and a label a panel comes to five nodes, so 100 panels make 500 and
        // the canvas is one more.
        for (int b = 0; b < 3; ++b) {
            auto& badge = engine.scene().create("Badge" + std::to_string(b), &panel);
            badge.rect().setSizeDelta({20, 20});
            badge.addComponent<tr::Image>().setColor({1, 0.8f, 0.2f, 1});
        }
    }
}

// One iteration is one engine step, so the reported time is that of a frame. The first five steps
// run outside the timed loop and are not measured.
void runFrames(benchmark::State& state, tr::Engine& engine) {
    for (int i = 0; i < 5; ++i)
        engine.step();  // glyphs and layouts warm
    for (auto _ : state)
        engine.step();
}

// The argument is the render switch: 0 leaves the engine without a renderer set, so only logic is
// timed, and 1 adds the drawing.
void BM_SandboxFrame(benchmark::State& state) {
    Rig rig(state.range(0) != 0);
    // SkipWithError does not leave the function. It makes the timed loop in runFrames end at once,
    // though the warm-up steps there still run.
    if (!rig.engine.templates().instantiate("Scenes/Sandbox")) state.SkipWithError("no sandbox scene");
    runFrames(state, rig.engine);
}
BENCHMARK(BM_SandboxFrame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The game's main scene: the board under the tutorial on a first start.
void BM_GameFrame(benchmark::State& state) {
    Rig rig(state.range(0) != 0);
    if (!rig.engine.templates().instantiate("Scenes/Main")) state.SkipWithError("no main scene");
    runFrames(state, rig.engine);
}
BENCHMARK(BM_GameFrame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Tree500Frame(benchmark::State& state) {
    Rig rig(state.range(0) != 0);
    buildTree(rig.engine);
    runFrames(state, rig.engine);
}
BENCHMARK(BM_Tree500Frame)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole program: process start to the first rendered frame (a script that quits at once),
// and the peak resident memory of a scripted run into a match (its own, through the launcher).
double runProgram(const std::string& script, long* peakKb = nullptr) {
    // The process id keeps two benchmark programs running side by side out of each other's folder.
    // The folder is removed at the end, so a later run in this process does not find the data of
    // the one before.
    auto dir = std::filesystem::temp_directory_path() / ("tr-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto scriptFile = dir / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is written
    // out before the program starts and reads it.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {TR_TAP_RACE_EXE,         "--headless", "--data-dir",
                                     (dir / "data").string(), "--script",   scriptFile.string()};
    // Stays -1 when the spawn fails or, on the path with a peak, when the run is not ok.
    double seconds = -1;
    // Asking for the peak sends the run through the launcher, whose own start is then part of the
    // time. The other path spawns the program directly, so that start-up is timed without it.
    if (peakKb) {
        trbench::PeakRun run = trbench::runWithPeak(args);
        *peakKb = run.peakKb;
        if (run.ok) seconds = run.seconds;
    } else {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    std::filesystem::remove_all(dir);
    return seconds;
}

// Manual time takes the seconds runProgram measured around the process alone. Making and removing
// the folder and the script happen outside that clock and would otherwise count.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(runProgram("at 0 quit\n"));
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Each run overwrites peak instead of keeping the highest, so the counter belongs to the last run;
// with Iterations(1) that is the only one.
void BM_PeakMemoryOfAHeadlessRun(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state)
        state.SetIterationTime(runProgram("at 3 press ButtonPlay\nat 8 tap 270 200\nat 12 quit\n", &peak));
    // From kilobytes to megabytes: 51200 is shown as 50.
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfAHeadlessRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
