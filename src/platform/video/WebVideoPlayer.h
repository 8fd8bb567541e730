#pragma once
// The page's video player: the clip plays in a video element of the page's own (the browser decodes
// it and keeps its clock), and each new frame is copied into a picture the UI draws. It starts
// muted, so the browser lets it start by itself, and takes its sound once the player has touched
// the page.

#include <memory>
#include <string>

#include "platform/video/VideoPlayer.h"

namespace tr {

class WebVideoPlayer final : public VideoPlayer {
  public:
    WebVideoPlayer() = default;
    ~WebVideoPlayer() override;
    WebVideoPlayer(const WebVideoPlayer&) = delete;
    WebVideoPlayer& operator=(const WebVideoPlayer&) = delete;

    bool open(const std::string& file) override;
    void play(bool loop) override;
    void stop() override;
    bool playing() const override { return playing_; }
    Size size() const override;
    void setVolume(float volume) override;
    std::shared_ptr<const Picture> currentFrame(double seconds) override;

  private:
    void close();
    void fail(const std::string& why);

    int element_ = 0;  // the page's handle of the video element; 0 when none
    std::string file_;
    bool playing_ = false;
    float volume_ = 0;
    std::uint64_t serial_ = 0;
    std::shared_ptr<const Picture> current_;
    std::shared_ptr<Picture> spare_;  // the next frame's pixels, kept between frames
};

}  // namespace tr
