/*
 * Holds the program's one player factory under a lock and computes even frame sizes.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tr {

namespace {

struct Backend {
    std::mutex lock;
    VideoPlayerFactory factory;
};

Backend& backend() {
    static Backend b;
    return b;
}

}  // namespace

Size fittedVideoFrame(Size source) {
    // The 1.0 prevents enlarging, the 1 a division by zero.
    double scale = std::min(1.0, double(kMaxVideoFrameSide) / double(std::max({source.w, source.h, 1})));
    // 4096 x 2160 scales by 0.46875 to 1920 x 1012: 1012.5 rounds to 1013, then loses its low bit.
    return {std::max(2, int(std::lround(source.w * scale)) & ~1),
            std::max(2, int(std::lround(source.h * scale)) & ~1)};
}

void setVideoPlayerFactory(VideoPlayerFactory factory) {
    Backend& b = backend();
    std::lock_guard guard(b.lock);
    b.factory = std::move(factory);
}

std::unique_ptr<VideoPlayer> makeVideoPlayer() {
    Backend& b = backend();
    std::lock_guard guard(b.lock);
    // The factory runs under the lock, so it must not call these functions.
    return b.factory ? b.factory() : nullptr;
}

bool hasVideoPlayer() {
    Backend& b = backend();
    std::lock_guard guard(b.lock);
    return bool(b.factory);
}

}  // namespace tr
