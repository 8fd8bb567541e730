#pragma once
// The desktop's video player: libavformat reads the file, libavcodec decodes the picture stream on
// a worker thread and libswscale turns each frame into RGBA. A few frames are decoded ahead; the
// main thread picks the one due by its clock. Sound tracks are not decoded (clips play muted).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/video/VideoPlayer.h"

namespace tr {

class FfmpegVideoPlayer final : public VideoPlayer {
  public:
    // Frames decoded ahead of the clock.
    static constexpr std::size_t kQueuedFrames = 4;

    FfmpegVideoPlayer();
    ~FfmpegVideoPlayer() override;
    FfmpegVideoPlayer(const FfmpegVideoPlayer&) = delete;
    FfmpegVideoPlayer& operator=(const FfmpegVideoPlayer&) = delete;

    bool open(const std::string& file) override;
    void play(bool loop) override;
    void stop() override;
    bool playing() const override { return playing_; }
    Size size() const override { return size_; }
    // Kept for the sound track, which this player does not decode yet: clips play silent.
    void setVolume(float) override {}
    std::shared_ptr<const Picture> currentFrame(double seconds) override;

  private:
    struct Decoder;
    struct Frame {
        double time = 0;  // seconds since the start of playback, loops included
        std::shared_ptr<Picture> picture;
    };

    void run(bool loop);
    void stopWorker();

    std::string file_;
    Size size_;
    bool playing_ = false;
    double clock_ = 0;
    std::uint64_t serial_ = 0;
    std::shared_ptr<const Picture> current_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> frames_;
    bool quit_ = false;
    bool ended_ = false;  // the worker reached the end (without looping) or failed
    std::thread worker_;
};

}  // namespace tr
