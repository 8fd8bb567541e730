#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/AppComponents.h"
#include "app/ScriptRunner.h"
#include "foundation/log/SLogger.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FramePacer.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/render/Screenshot.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/ScreenCapture.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

uint64_t clockSeed() {
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

// Reminders that came due while the game was away, shown as the system would at this start.
void showDueReminders(Engine& engine) {
    if (LocalNotifications* reminders = LocalNotifications::current())
        reminders->deliverDue(engine.time().wallMillis());
}

// A paused (minimised or unfocused) window only watches for its return.
constexpr double kPausedSleepSeconds = 0.05;

}  // namespace

App::App(Flags flags, BackendBuilder buildBackends)
    : flags_(std::move(flags)), buildBackends_(std::move(buildBackends)) {}

// The runner and the UI let go of the engine's objects before the engine goes.
App::~App() {
    if (flags_.clockMillis) Log::setClock({});
    runner_.reset();
    windowEvents_.reset();
    ui_.reset();
    engine_.reset();
}

bool App::fail(int code) {
    exitCode_ = code;
    done_ = true;
    return false;
}

bool App::start() {
    if (flags_.headless && !flags_.script.empty()) {
        auto text = readFile(flags_.script);
        if (!text) {
            std::fprintf(stderr, "tap_race: cannot read script %s\n", flags_.script.c_str());
            return fail(2);
        }
        auto parsed = parseScript(*text);
        if (parsed.error.empty())
            parsed.error = checkScriptOnScreen(parsed.commands, flags_.width, flags_.height);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "tap_race: script %s: %s\n", flags_.script.c_str(), parsed.error.c_str());
            return fail(2);
        }
        commands_ = std::move(parsed.commands);
        headlessEnd_ = scriptEnd(commands_);
    }
    // The framework switches the platform log off at start; its logger still echoes with --verbose.
    InHouseSDK::SLogger::SetEcho(flags_.verbose);
    EngineSettings settings;
    settings.headless = flags_.headless;
    settings.width = flags_.width;
    settings.height = flags_.height;
    settings.seed = flags_.seedGiven ? flags_.seed : clockSeed();
    engine_ = std::make_unique<Engine>(settings);
    if (flags_.clockMillis) {
        engine_->time().setWallClock(*flags_.clockMillis);
        // The log file's stamps follow the set clock too, so that two such runs write the same log.
        logMoment_ = *flags_.clockMillis;
        Log::setClock([this] { return logMoment_.load(); });
    }
    Backends backends = buildBackends_(*engine_, flags_);
    if (!backends.error.empty() || !engine_->renderer()) {
        std::fprintf(stderr, "tap_race: %s\n",
                     backends.error.empty() ? "no renderer available" : backends.error.c_str());
        return fail(1);
    }
    registerAppComponents(engine_->components());

    if (!flags_.scene.empty() && !engine_->templates().exists(flags_.scene)) {
        std::fprintf(stderr, "tap_race: --scene %s: no such template\n", flags_.scene.c_str());
        return fail(2);
    }
    ui_ = std::make_unique<UiSystem>(*engine_, engine_->renderer());
    // Headless, logic runs every frame and pixels only for the frames that are read.
    ui_->setDrawOnDemand(flags_.headless);
    if (backends.windowEvents) windowEvents_ = backends.windowEvents(ui_->input());
    std::string scene = flags_.scene.empty() ? kDefaultScene : flags_.scene;
    if (auto loaded = engine_->templates().instantiate(scene); !loaded) {
        std::fprintf(stderr, "tap_race: %s\n", loaded.error.c_str());
        return fail(1);
    }
    showDueReminders(*engine_);
    if (flags_.headless) runner_ = std::make_unique<ScriptRunner>(*engine_, *ui_, std::move(commands_));
    last_ = std::chrono::steady_clock::now();
    return true;
}

bool App::tick() {
    if (done_ || !engine_) return false;
    bool goOn = flags_.headless ? tickHeadless() : tickWindow();
    logMoment_ = engine_->time().wallMillis();
    return goOn;
}

bool App::tickHeadless() {
    // The run's clock, not game time: it goes on while a script has the app paused.
    if (runner_->finished() || engine_->time().realTime() >= std::min(headlessEnd_, kHeadlessLimitSeconds))
        return finishHeadless();
    engine_->step(Engine::kFixedStep);
    return true;
}

bool App::finishHeadless() {
    done_ = true;
    if (!runner_->error().empty()) {
        std::fprintf(stderr, "tap_race: script %s: %s\n", flags_.script.c_str(), runner_->error().c_str());
        exitCode_ = 2;
        return false;
    }
    if (flags_.script.empty()) {
        std::string shot = (engine_->paths().cacheDir() / "demo.png").string();
        ui_->ensureDrawn();
        if (saveScreenshot(*engine_->renderer(), ScreenCapture::encoder(*engine_), shot))
            std::printf("%s\n", shot.c_str());
    }
    exitCode_ = 0;
    return false;
}

bool App::tickWindow() {
    using Clock = std::chrono::steady_clock;
    WindowEvents events = windowEvents_ ? windowEvents_->poll() : WindowEvents{};
    if (events.quitRequested) {
        done_ = true;
        exitCode_ = 0;
        return false;
    }
    if (events.minimised) minimised_ = *events.minimised;
    if (events.focused) unfocused_ = !*events.focused;
    if (events.resized) engine_->setScreenSize(events.width, events.height);
    bool paused = minimised_ || unfocused_;
    if (paused != engine_->appPaused()) {
        engine_->setAppPaused(paused);
        last_ = Clock::now();  // no catch-up jump after a pause
    }
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    engine_->step(std::clamp(dt, 0.0, kLongestFrame));
    return true;
}

int App::run() {
    if (!start()) return exitCode_;
    using Clock = std::chrono::steady_clock;
    const auto loopStart = Clock::now();
    FramePacer pacer(engine_ ? engine_->targetFrameRate() : 60);
    for (;;) {
        if (!tick()) break;
        if (flags_.headless) continue;
        // Vsync paces most windows; without it the loop would spin a core.
        bool paused = engine_->appPaused();
        pacer.setRate(engine_->targetFrameRate());
        double wait =
            paused ? kPausedSleepSeconds
                   : pacer.sleepAfterFrame(std::chrono::duration<double>(Clock::now() - loopStart).count());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return exitCode_;
}

}  // namespace tr
