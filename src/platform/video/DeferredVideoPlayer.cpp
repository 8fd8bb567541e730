/*
 * Opens the real player on a thread and stands in for it meanwhile. The thread leaves its result
 * in opening_ under the mutex, and the next currentFrame() moves it into ready_, which later calls
 * are passed on to. A play() or setVolume() made before that is remembered and applied at the
 * handover, so a caller has to keep polling currentFrame().
 */
#include "platform/video/DeferredVideoPlayer.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace tr {

DeferredVideoPlayer::DeferredVideoPlayer(Make make) : make_(std::move(make)) {}

DeferredVideoPlayer::~DeferredVideoPlayer() {
    release();
}

void DeferredVideoPlayer::release() {
    if (opener_.joinable()) opener_.join();
}

DeferredVideoPlayer::Phase DeferredVideoPlayer::phase() const {
    std::lock_guard guard(opening_.mutex);
    return opening_.phase;
}

bool DeferredVideoPlayer::open(const std::string& file) {
    // This also clears wanted_, so play() has to come after open().
    stop();
    release();
    ready_.reset();
    opening_.opened.reset();  // no opening runs now: release() waited for it
    opening_.phase = Phase::Idle;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::error("video: " + file + " cannot be played: no such file");
        opening_.phase = Phase::Failed;
        return false;
    }
    opening_.phase = Phase::Opening;
    // The thread works on copies of make_ and the path. It shares only opening_, which outlives it
    // because the destructor joins.
    auto run = [opening = &opening_, make = make_, file] {
        std::unique_ptr<VideoPlayer> made;
        try {
            if (make) made = make();
            if (made && !made->open(file)) made.reset();
        } catch (const std::exception& e) {
            Log::error("video: " + file + " cannot be played: " + e.what());
            made.reset();
        }
        std::lock_guard guard(opening->mutex);
        opening->opened = std::move(made);
        opening->phase = opening->opened ? Phase::Open : Phase::Failed;
    };
    try {
        opener_ = std::thread(std::move(run));
    } catch (const std::exception& e) {
        Log::error(std::string("video: cannot start opening the clip: ") + e.what());
        opening_.phase = Phase::Failed;
        return false;
    }
    return true;
}

void DeferredVideoPlayer::adopt() {
    if (ready_) return;
    {
        std::lock_guard guard(opening_.mutex);
        if (opening_.phase != Phase::Open || !opening_.opened) return;
        ready_ = std::move(opening_.opened);
    }
    // Publishing the result is the last thing the thread does, so this join hardly waits.
    release();
    ready_->setVolume(volume_);
    if (wanted_) ready_->play(loop_);
}

void DeferredVideoPlayer::play(bool loop) {
    wanted_ = true;
    loop_ = loop;
    if (ready_) ready_->play(loop);
}

void DeferredVideoPlayer::stop() {
    wanted_ = false;
    if (ready_) ready_->stop();
}

bool DeferredVideoPlayer::playing() const {
    if (ready_) return ready_->playing();
    Phase now = phase();
    // An opening under way counts as playing, so a caller that polls only while playing() holds
    // still reaches adopt().
    return wanted_ && (now == Phase::Opening || now == Phase::Open);
}

void DeferredVideoPlayer::setVolume(float volume) {
    volume_ = volume;
    if (ready_) ready_->setVolume(volume);
}

std::shared_ptr<const Picture> DeferredVideoPlayer::currentFrame(double seconds) {
    adopt();
    // The clip's clock starts when it is open, so its first frame is not skipped over.
    return ready_ ? ready_->currentFrame(seconds) : nullptr;
}

}  // namespace tr
