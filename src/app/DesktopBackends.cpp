#include "app/DesktopBackends.h"

#include <optional>

#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/input/SdlInput.h"
#include "platform/net/CurlHttp.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/DesktopServices.h"
#include "platform/video/FfmpegVideoPlayer.h"

namespace tr {

Backends buildDesktopBackends(Engine& engine, const Flags& flags) {
    Backends out;
    auto paths = std::make_unique<Paths>(Paths::resolve(
        flags.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(flags.dataDir)));
    Log::openFile(paths->dataDir() / "logs");
    engine.setPrefs(openSqlitePrefs(paths->dataDir()));
    engine.setPaths(std::move(paths));
    engine.setHttp(std::make_unique<CurlHttp>(engine.mainThread()));
    installDesktopServices(engine);
    setVideoPlayerFactory([] { return std::make_unique<FfmpegVideoPlayer>(); });
    // The one assets folder (TR_ASSETS or the built-in one) for pictures, fonts and sounds alike.
    const std::string assets = engine.assets().root().string();
    if (flags.headless) {
        engine.setAudio(std::make_unique<RecordingAudio>(RecordingAudio::Options{assets, true}));
        engine.setRenderer(createHeadlessRenderer(flags.width, flags.height, assets));
        return out;
    }
    engine.setAudio(std::make_unique<MixerAudio>(assets));
    auto renderer = createWindowRenderer("Tap Race", flags.width, flags.height, assets);
    if (!renderer) {
        out.error = "no display available; run with --headless";
        return out;
    }
    std::uint32_t windowId = renderer->windowId();
    engine.setRenderer(std::move(renderer));
    out.windowEvents = [windowId](Input& input) { return std::make_unique<SdlInput>(input, windowId); };
    return out;
}

}  // namespace tr
