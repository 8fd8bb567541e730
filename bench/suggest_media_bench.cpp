// The suggest popup's media costs on the main thread: decoding a downloaded 960x540 picture, and
// uploading one 480x270 video frame into its texture; beside them, decoding a frame of the shipped
// clip (on the worker thread in the game).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/PictureDecoder.h"
#include "platform/render/SdlRenderer.h"
#include "platform/video/FfmpegVideoPlayer.h"

namespace {

namespace fs = std::filesystem;

std::string shippedPicture() {
    std::ifstream in(fs::path(TR_ASSETS_DIR) / "Textures/Suggest/bubble_pairs.png", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void BM_DecodePromotedPicture(benchmark::State& state) {
    const std::string png = shippedPicture();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(tr::decodePng(png, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodePromotedPicture);

void BM_UploadVideoFrame(benchmark::State& state) {
    auto renderer = tr::createHeadlessRenderer(540, 960);
    std::vector<std::uint8_t> frame(480 * 270 * 4, 0x80);
    tr::TextureId texture = renderer->createTexture(480, 270, frame);
    for (auto _ : state) {
        frame[0] = std::uint8_t(frame[0] + 1);
        benchmark::DoNotOptimize(renderer->updateTexture(texture, 480, 270, frame));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_UploadVideoFrame);

// Frames of the shipped clip as fast as the worker decodes them (the clock is fed a whole second a
// call, so every queued frame is due at once).
void BM_DecodeClipFrames(benchmark::State& state) {
    tr::FfmpegVideoPlayer player;
    if (!player.open((fs::path(TR_ASSETS_DIR) / "Videos/Suggest/star_hop.mp4").string())) {
        state.SkipWithError("the shipped clip does not open");
        return;
    }
    player.play(true);
    std::uint64_t last = 0, first = 0;
    for (auto _ : state) {
        std::shared_ptr<const tr::Picture> frame;
        do {
            frame = player.currentFrame(1.0);
        } while (!frame || frame->serial == last);
        if (!first) first = frame->serial;
        last = frame->serial;
    }
    // Frames decoded, not calls: one call may take several queued frames.
    state.SetItemsProcessed(static_cast<int64_t>(last - first));
}
BENCHMARK(BM_DecodeClipFrames)->UseRealTime();

}  // namespace
