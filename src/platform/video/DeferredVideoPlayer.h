#pragma once
// A video player whose backend is made and whose file is opened on a thread of its own: loading the
// decoder's module and reading a clip's header would hold up the frame that shows the clip. Until
// the clip is open no frame is answered, so what is under the picture shows meanwhile. A clip that
// cannot be opened (or a backend that cannot be made) ends playing(), which is how callers learn of
// it; the reason is logged where it is known. Everything but the making and opening runs on the
// main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/video/VideoPlayer.h"

namespace tr {

class DeferredVideoPlayer final : public VideoPlayer {
  public:
    using Make = std::function<std::unique_ptr<VideoPlayer>()>;

    explicit DeferredVideoPlayer(Make make);
    // Waits for an opening under way (a module's load, a clip's header): a thread left running
    // past its player could still be loading while the program's statics are torn down.
    ~DeferredVideoPlayer() override;
    DeferredVideoPlayer(const DeferredVideoPlayer&) = delete;
    DeferredVideoPlayer& operator=(const DeferredVideoPlayer&) = delete;

    // False only when FILE is no readable file; whether it plays is known later.
    bool open(const std::string& file) override;
    void play(bool loop) override;
    void stop() override;
    bool playing() const override;
    Size size() const override { return ready_ ? ready_->size() : Size{}; }
    void setVolume(float volume) override;
    std::shared_ptr<const Picture> currentFrame(double seconds) override;

  private:
    enum class Phase { Idle, Opening, Open, Failed };
    // What the opening thread hands over; the player waits for the thread before it goes.
    struct Opening {
        mutable std::mutex mutex;
        Phase phase = Phase::Idle;
        std::unique_ptr<VideoPlayer> opened;
    };

    // Takes the opened backend over once the opening thread is done; main thread.
    void adopt();
    // Waits for the opening thread.
    void release();
    Phase phase() const;

    Make make_;
    float volume_ = 0;
    bool wanted_ = false;  // play() asked for, not stopped since
    bool loop_ = true;
    std::unique_ptr<VideoPlayer> ready_;
    Opening opening_;
    std::thread opener_;
};

}  // namespace tr
