#include "platform/video/VideoPlayer.h"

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

void setVideoPlayerFactory(VideoPlayerFactory factory) {
    Backend& b = backend();
    std::lock_guard guard(b.lock);
    b.factory = std::move(factory);
}

std::unique_ptr<VideoPlayer> makeVideoPlayer() {
    Backend& b = backend();
    std::lock_guard guard(b.lock);
    return b.factory ? b.factory() : nullptr;
}

bool hasVideoPlayer() {
    Backend& b = backend();
    std::lock_guard guard(b.lock);
    return bool(b.factory);
}

}  // namespace tr
