#include "app/DesktopBackends.h"

#include <optional>

#include "platform/audio/AudioModule.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/input/SdlInput.h"
#include "platform/net/HttpModule.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/DesktopServices.h"
#include "platform/video/DeferredVideoPlayer.h"
#include "platform/video/VideoModule.h"

namespace tr {

Backends buildDesktopBackends(Engine& engine, const Flags& flags) {
    Backends out;
    auto paths = std::make_unique<Paths>(Paths::resolve(
        flags.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(flags.dataDir)));
    Log::openFile(paths->dataDir() / "logs");
    engine.setPrefs(openSqlitePrefs(paths->dataDir()));
    engine.setPaths(std::move(paths));
    engine.setHttp(makeModuleHttp(engine.mainThread()));
    installDesktopServices(engine);
    // The decoder's module loads, and each clip opens, off the frame that shows it.
    setVideoPlayerFactory([] { return std::make_unique<DeferredVideoPlayer>(&makeModuleVideoPlayer); });
    // The one assets folder (TR_ASSETS or the built-in one) for pictures, fonts and sounds alike.
    const std::string assets = engine.assets().root().string();
    if (flags.headless) {
        engine.setAudio(std::make_unique<RecordingAudio>(RecordingAudio::Options{assets, true}));
        engine.setRenderer(createHeadlessRenderer(flags.width, flags.height, assets));
        return out;
    }
    std::unique_ptr<Audio> audio = makeModuleAudio(assets);
    if (!audio) {
        Log::warning("audio: no sound device backend; the game plays silent");
        audio = std::make_unique<RecordingAudio>(RecordingAudio::Options{assets, true});
    }
    engine.setAudio(std::move(audio));
    auto renderer = createWindowRenderer("Tap Race", flags.width, flags.height, assets);
    if (!renderer) {
        out.error = "no display available; run with --headless";
        return out;
    }
    std::uint32_t windowId = renderer->windowId();
    // The screen is the frame the window gives, which is smaller when the window had to fit the display.
    Size frame = renderer->size();
    engine.setScreenSize(frame.w, frame.h);
    engine.setRenderer(std::move(renderer));
    out.windowEvents = [windowId](Input& input) { return std::make_unique<SdlInput>(input, windowId); };
    return out;
}

}  // namespace tr
