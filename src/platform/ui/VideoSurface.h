#pragma once
// Shows a playing video in the Image on the same node: the frames decoded elsewhere are uploaded
// here, on the main thread, once a frame. The clock runs in real time, so a paused game does not
// freeze a clip that is on screen only while the game waits anyway.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/video/VideoPlayer.h"

namespace tr {

class Image;

class VideoSurface : public Component {
  public:
    // False (logged by the backend) when the file cannot be played or no video backend exists.
    bool open(const std::string& file);
    void play(bool loop = true);
    // The clip's sound, 0 (the start: silent) to 1; kept across open().
    void setVolume(float volume);
    // Stops and takes the last frame off the picture.
    void stop();
    bool playing() const { return player_ && player_->playing(); }
    bool hasFrame() const { return shown_ != nullptr; }
    Size videoSize() const { return player_ ? player_->size() : Size{}; }

  protected:
    void onUpdate() override;
    void onDestroy() override;

  private:
    Image* image() const;

    std::unique_ptr<VideoPlayer> player_;
    std::shared_ptr<const Picture> shown_;
    float volume_ = 0;
};

}  // namespace tr
