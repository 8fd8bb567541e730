#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/RewardPreview.h"
#include "app/Sandbox.h"
#include "foundation/FoundationComponents.h"
#include "foundation/log/SLogger.h"
#include "game/GameComponents.h"
#include "sdk/SdkComponents.h"
#include "ui/UiComponents.h"
#include "app/ScriptRunner.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/input/SdlInput.h"
#include "platform/net/CurlHttp.h"
#include "platform/video/FfmpegVideoPlayer.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

// Reminders that came due while the game was away, shown as the system would at this start.
void showDueReminders(Engine& engine) {
    if (LocalNotifications* reminders = LocalNotifications::current())
        reminders->deliverDue(engine.time().wallMillis());
}

uint64_t clockSeed() { return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u; }

}  // namespace

int App::run() {
    // The framework switches the platform log off at start; its logger still echoes with --verbose.
    InHouseSDK::SLogger::SetEcho(flags_.verbose);
    EngineSettings settings;
    settings.headless = flags_.headless;
    settings.width = flags_.width;
    settings.height = flags_.height;
    settings.seed = flags_.seedGiven ? flags_.seed : clockSeed();
    Engine engine(settings);

    auto paths = std::make_unique<Paths>(Paths::resolve(
        flags_.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(flags_.dataDir)));
    Log::openFile(paths->dataDir() / "logs");
    engine.setPrefs(openSqlitePrefs(paths->dataDir()));
    engine.setPaths(std::move(paths));
    engine.setHttp(std::make_unique<CurlHttp>(engine.mainThread()));
    setVideoPlayerFactory([] { return std::make_unique<FfmpegVideoPlayer>(); });
    if (flags_.headless)
        engine.setAudio(std::make_unique<RecordingAudio>());
    else
        engine.setAudio(std::make_unique<MixerAudio>());
    registerPlatformComponents(engine.components());
    InHouseSDK::registerFoundationComponents(engine.components());
    tap_race::registerUiComponents(engine.components());
    InHouseSDK::registerSdkComponents(engine.components());
    tap_race::registerGameComponents(engine.components());
    engine.components().add<Sandbox>("Sandbox");
    engine.components().add<RewardPreview>("RewardPreview");
    return flags_.headless ? runHeadless(engine) : runWindow(engine);
}

int App::runHeadless(Engine& engine) {
    std::vector<ScriptCommand> commands;
    if (!flags_.script.empty()) {
        auto text = readFile(flags_.script);
        if (!text) {
            std::fprintf(stderr, "tap_race: cannot read script %s\n", flags_.script.c_str());
            return 2;
        }
        auto parsed = parseScript(*text);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "tap_race: script %s: %s\n", flags_.script.c_str(), parsed.error.c_str());
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    engine.setRenderer(createHeadlessRenderer(flags_.width, flags_.height));
    UiSystem ui(engine, engine.renderer());
    std::string scene = flags_.scene.empty() ? kDefaultScene : flags_.scene;
    if (auto loaded = engine.templates().instantiate(scene); !loaded) {
        std::fprintf(stderr, "tap_race: %s\n", loaded.error.c_str());
        return 1;
    }
    showDueReminders(engine);
    double end = kDemoSeconds;
    if (!flags_.script.empty()) end = (commands.empty() ? 0 : commands.back().time) + kScriptTailSeconds;
    ScriptRunner runner(engine, ui.input(), engine.renderer(), std::move(commands));
    while (!runner.finished() && engine.time().time() < std::min(end, kHeadlessLimitSeconds))
        engine.step(Engine::kFixedStep);
    if (!runner.error().empty()) {
        std::fprintf(stderr, "tap_race: script %s: %s\n", flags_.script.c_str(), runner.error().c_str());
        return 2;
    }
    if (flags_.script.empty()) {
        std::string shot = (engine.paths().cacheDir() / "demo.png").string();
        if (engine.renderer()->saveScreenshot(shot)) std::printf("%s\n", shot.c_str());
    }
    return 0;
}

int App::runWindow(Engine& engine) {
    auto renderer = createWindowRenderer("Tap Race", flags_.width, flags_.height);
    if (!renderer) {
        std::fprintf(stderr, "tap_race: no display available; run with --headless\n");
        return 1;
    }
    uint32_t windowId = renderer->windowId();
    engine.setRenderer(std::move(renderer));
    UiSystem ui(engine, engine.renderer());
    SdlInput sdlInput(ui.input(), windowId);
    std::string scene = flags_.scene.empty() ? kDefaultScene : flags_.scene;
    if (auto loaded = engine.templates().instantiate(scene); !loaded) {
        std::fprintf(stderr, "tap_race: %s\n", loaded.error.c_str());
        return 1;
    }
    showDueReminders(engine);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool minimised = false, unfocused = false;
    for (;;) {
        auto events = sdlInput.poll();
        if (events.quitRequested) break;
        if (events.minimised) minimised = *events.minimised;
        if (events.focused) unfocused = !*events.focused;
        if (events.resized) engine.setScreenSize(events.width, events.height);
        bool paused = minimised || unfocused;
        if (paused != engine.appPaused()) {
            engine.setAppPaused(paused);
            last = Clock::now();  // no catch-up jump after a pause
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.step(std::clamp(dt, 0.0, 0.1));
        // Vsync paces most windows; this keeps to the target rate where it does not.
        double frame = 1.0 / std::max(1, engine.targetFrameRate());
        auto spent = std::chrono::duration<double>(Clock::now() - now).count();
        if (spent < frame * 0.5 || paused)
            std::this_thread::sleep_for(std::chrono::duration<double>(paused ? 0.05 : frame - spent));
    }
    return 0;
}

}  // namespace tr
