/*
 * Polls a video player on each update and hands its new frames to the Image beside it, remembering
 * in shown_ which frame it put up.
 */
#include "platform/ui/VideoSurface.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"

namespace tr {

Image* VideoSurface::image() const {
    return getComponent<Image>();
}

bool VideoSurface::open(const std::string& file) {
    stop();
    player_ = makeVideoPlayer();
    if (!player_) {
        Log::warning("video: no video backend in this build; " + file + " is not shown");
        return false;
    }
    if (!player_->open(file)) {
        player_.reset();
        return false;
    }
    // Each open() makes a new player, which has to be given the kept volume again.
    player_->setVolume(volume_);
    return true;
}

void VideoSurface::play(bool loop) {
    if (player_) player_->play(loop);
}

void VideoSurface::setVolume(float volume) {
    volume_ = volume;
    if (player_) player_->setVolume(volume);
}

void VideoSurface::stop() {
    if (player_) player_->stop();
    if (shown_) {
        // A picture that other code has put on the Image since is left alone.
        if (Image* picture = image(); picture && picture->picture() == shown_) picture->setPicture(nullptr);
        shown_.reset();
    }
}

void VideoSurface::onUpdate() {
    // Once a clip has ended it is no longer polled, and its last frame stays up until stop().
    if (!player_ || !player_->playing()) return;
    std::shared_ptr<const Picture> frame = player_->currentFrame(engine().time().unscaledDeltaTime());
    if (!frame || frame == shown_) return;
    shown_ = frame;
    if (Image* picture = image()) picture->setPicture(frame);
}

void VideoSurface::onDestroy() {
    stop();
    player_.reset();
    Component::onDestroy();
}

}  // namespace tr
