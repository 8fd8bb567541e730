// The game's own frames in its states, logic plus software rendering, at a phone's two common
// sizes, each beside the bare floor frame of the same size measured in the same run (x_floor), with
// the heap allocations each frame makes; and start-up against a bare SDL + SDL_ttf program.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "FloorFrame.h"
#include "app/DesktopBackends.h"
#include "app/Flags.h"
#include "app/Sandbox.h"
#include "app/SceneDump.h"
#include "app/ScriptRunner.h"
#include "foundation/FoundationComponents.h"
#include "game/GameComponents.h"
#include "game/PopupTutorial.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RendererBase.h"
#include "platform/ui/UiSystem.h"
#include "sdk/SdkComponents.h"
#include "ui/UiComponents.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

enum class GameState { BoardIdle, BoardTapping, Results, Setup, Tutorial };

// The program as it starts, headless at the given size, with its data in `dataDir`.
struct GameRig {
    std::unique_ptr<tr::Engine> engine;
    std::unique_ptr<tr::UiSystem> ui;
    bool ok = false;

    GameRig(int w, int h, const fs::path& dataDir) {
        tr::Flags flags;
        flags.headless = true, flags.width = w, flags.height = h, flags.dataDir = dataDir.string();
        tr::EngineSettings settings;
        settings.width = w, settings.height = h, settings.seed = 7;
        engine = std::make_unique<tr::Engine>(settings);
        tr::Backends backends = tr::buildDesktopBackends(*engine, flags);
        if (!backends.error.empty() || !engine->renderer()) return;
        tr::registerPlatformComponents(engine->components());
        InHouseSDK::registerFoundationComponents(engine->components());
        tap_race::registerUiComponents(engine->components());
        InHouseSDK::registerSdkComponents(engine->components());
        tap_race::registerGameComponents(engine->components());
        engine->components().add<tr::Sandbox>("Sandbox");
        ui = std::make_unique<tr::UiSystem>(*engine, engine->renderer());
        ui->setDrawOnDemand(true);  // getting there needs no pixels
        ok = bool(engine->templates().instantiate("Scenes/Main"));
    }
    ~GameRig() {
        if (!engine) return;
        engine->scene().unloadScene();
        engine->step(tr::Engine::kFixedStep);
        ui.reset();
    }

    void runUntil(double seconds) {
        while (engine->time().realTime() < seconds)
            engine->step(tr::Engine::kFixedStep);
    }
    bool press(const std::string& name) {
        auto found = tr::ScriptRunner::candidates(*engine, name);
        if (found.size() != 1) return false;
        tr::Rect r = tr::screenRect(*engine->scene().findByPath(found.front()), engine->screenSize());
        ui->input().tap({r.x + r.w / 2, r.y + r.h / 2});
        engine->step(tr::Engine::kFixedStep);
        return true;
    }
};

fs::path freshDataDir(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() / ("tr-bench-frame-" + std::to_string(::getpid()) + "-" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Brings a rig to the state; the tutorial belongs to the first start, the rest to a later one.
std::string reach(GameRig& rig, GameState s) {
    if (s == GameState::Tutorial) return rig.runUntil(2.0), "";
    rig.runUntil(2.6);  // the setup popup has come in
    if (s == GameState::Setup) return "";
    bool results = s == GameState::Results;
    if (!rig.press("TogglePlayers4") || !rig.press(results ? "ToggleTime15" : "ToggleTime60") ||
        !rig.press("ButtonApply"))
        return "the setup popup's buttons are not there";
    rig.runUntil(results ? 26.0
                         : 7.5);  // the countdown, and for the results the match and the popup's entrance
    return "";
}

void BM_Floor(benchmark::State& state) {
    bench::FloorFrame floor(int(state.range(0)), int(state.range(1)));
    if (!floor.ready()) return state.SkipWithError("the bare frame could not be set up");
    for (int i = 0; i < 10; ++i)
        floor.draw();
    for (auto _ : state)
        floor.draw();
}

// keep 1: frames that ask for what the frame before showed are not drawn again (as the game runs);
// keep 0: every frame is drawn, which is what a frame that changes something costs.
void BM_StateFrame(benchmark::State& state, GameState s) {
    int w = int(state.range(0)), h = int(state.range(1));
    bool keep = state.range(2) != 0;
    double floorMicros = bench::floorFrameMicros(w, h);
    fs::path dir = freshDataDir(std::to_string(w));
    if (s != GameState::Tutorial) {
        GameRig first(w, h, dir);
        if (!first.ok) return state.SkipWithError("the game did not start");
        first.runUntil(0.5);  // the first start, which shows the tutorial
    }
    {
        GameRig rig(w, h, dir);
        if (!rig.ok) return state.SkipWithError("the game did not start");
        if (std::string error = reach(rig, s); !error.empty()) return state.SkipWithError(error.c_str());
        rig.ui->setDrawOnDemand(false);  // a window draws every frame
        auto* renderer = dynamic_cast<tr::RendererBase*>(rig.engine->renderer());
        if (!renderer) return state.SkipWithError("the renderer keeps no frames");
        renderer->setKeepUnchangedFrames(keep);
        const tr::Vec2 zones[4] = {
            {w / 4.f, h / 4.f}, {w * 3 / 4.f, h / 4.f}, {w / 4.f, h * 3 / 4.f}, {w * 3 / 4.f, h * 3 / 4.f}};
        int tap = 0;
        auto frame = [&] {
            if (s == GameState::BoardTapping) rig.ui->input().tap(zones[tap++ % 4]);
            rig.engine->step(tr::Engine::kFixedStep);
        };
        // Textures and layouts made; a tapping board's counts pop in steps, so every digit is seen
        // at every step of the pop first (a dozen taps a zone; the counts stay two digits long); the
        // tutorial's hand goes once through its taps and rest, so both its pictures have been shown.
        using tap_race::PopupTutorial;
        const double tutorialLoop = PopupTutorial::kLeadSeconds +
                                    PopupTutorial::kTaps * (PopupTutorial::kDownSeconds + PopupTutorial::kUpSeconds) +
                                    PopupTutorial::kRestSeconds;
        const int warmUp = s == GameState::BoardTapping ? 48
                           : s == GameState::Tutorial   ? int(tutorialLoop / tr::Engine::kFixedStep) + 1
                                                        : 8;
        for (int i = 0; i < warmUp; ++i)
            frame();
        tr::RendererBase::FrameCounts before = renderer->frameCounts();
        bench::startCountingAllocations();
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            frame();
        double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        bench::AllocationCount allocs = bench::stopCountingAllocations();
        double frames = double(state.iterations());
        state.counters["x_floor"] = floorMicros > 0 ? micros / frames / floorMicros : 0;
        state.counters["floor_us"] = floorMicros;
        const tr::RendererBase::FrameCounts& after = renderer->frameCounts();
        state.counters["kept_share"] = double(after.kept - before.kept) / frames;
        state.counters["board_reused_share"] = double(after.boardReused - before.boardReused) / frames;
        if (bench::allocationsCounted()) {
            state.counters["allocs_per_frame"] = double(allocs.calls) / frames;
            state.counters["alloc_kB_per_frame"] = double(allocs.bytes) / frames / 1024.0;
        }
    }
    fs::remove_all(dir);
}

// A few hundred frames each: the 60-second match outlasts them.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920})->ArgNames({"w", "h"})->Unit(benchmark::kMicrosecond);
}
void sizesAndKeeping(benchmark::internal::Benchmark* b) {
    for (int keep : {1, 0})
        b->Args({540, 960, keep})->Args({1080, 1920, keep});
    b->ArgNames({"w", "h", "keep"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK_CAPTURE(BM_StateFrame, board_idle, GameState::BoardIdle)->Apply(sizesAndKeeping)->Iterations(240);
BENCHMARK_CAPTURE(BM_StateFrame, board_tapping, GameState::BoardTapping)
    ->Apply(sizesAndKeeping)
    ->Iterations(240);
BENCHMARK_CAPTURE(BM_StateFrame, results, GameState::Results)->Apply(sizesAndKeeping)->Iterations(240);
BENCHMARK_CAPTURE(BM_StateFrame, setup, GameState::Setup)->Apply(sizesAndKeeping)->Iterations(240);
BENCHMARK_CAPTURE(BM_StateFrame, tutorial, GameState::Tutorial)->Apply(sizesAndKeeping)->Iterations(240);

// Process start to exit after the first presented frame, both programs spawned alike.
double spawnSeconds(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

enum class Start { Second, SuggestClip };

std::vector<std::string> gameStart(const fs::path& data, const fs::path& script, const std::string& seed = {}) {
    std::vector<std::string> args = {TR_TAP_RACE_EXE, "--headless", "--data-dir", data.string(), "--script",
                                     script.string()};
    if (!seed.empty()) args.insert(args.end(), {"--seed", seed});
    return args;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The cross-promotion offer is drawn at random from the third start on: the first seed whose start
// shows the popup with its clip in the first frame, or "" if none of the first few does.
std::string seedShowingClip(const fs::path& dir, const fs::path& prepared) {
    std::ofstream(dir / "dump.txt") << "at 0 dump " << (dir / "first.json").string() << "\nat 0 quit\n";
    for (int seed = 1; seed <= 64; ++seed) {
        copyFolder(prepared, dir / "run");
        fs::remove(dir / "first.json");
        if (spawnSeconds(gameStart(dir / "run", dir / "dump.txt", std::to_string(seed))) < 0) return "";
        std::ifstream in(dir / "first.json");
        std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (dump.find("SDK_SUGGEST_POPUP/Panel/Media/Video\"") != std::string::npos) return std::to_string(seed);
    }
    return "";
}

// Every game start begins from a copy of one prepared data folder, so each repetition measures the
// same start: a second start (the setup popup, no tutorial), or a third whose first frame offers
// another game with its clip.
void BM_StartupVsBare(benchmark::State& state, Start kind) {
    fs::path dir = freshDataDir("start");
    fs::path prepared = dir / "prepared", run = dir / "run";
    std::ofstream(dir / "quit.txt") << "at 0 quit\n";
    std::vector<std::string> bare = {TR_BARE_START_EXE, "540", "960"};
    int startsBefore = kind == Start::Second ? 1 : 2;
    for (int i = 0; i < startsBefore; ++i)
        if (spawnSeconds(gameStart(prepared, dir / "quit.txt")) < 0)
            return fs::remove_all(dir), state.SkipWithError("the game did not run");
    std::string seed;
    if (kind == Start::SuggestClip && (seed = seedShowingClip(dir, prepared)).empty())
        return fs::remove_all(dir), state.SkipWithError("no start offered the clip");
    std::vector<std::string> game = gameStart(run, dir / "quit.txt", seed);
    copyFolder(prepared, run);
    if (spawnSeconds(game) < 0 || spawnSeconds(bare) < 0)
        return fs::remove_all(dir), state.SkipWithError("a program did not run");
    std::vector<double> games, bares;
    for (auto _ : state) {
        copyFolder(prepared, run);
        double g = spawnSeconds(game), b = spawnSeconds(bare);
        state.SetIterationTime(g);
        games.push_back(g), bares.push_back(b);
    }
    state.counters["bare_ms"] = median(bares) * 1000;
    state.counters["x_bare"] = median(games) / median(bares);
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_StartupVsBare, second_start, Start::Second)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupVsBare, suggest_clip, Start::SuggestClip)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace
