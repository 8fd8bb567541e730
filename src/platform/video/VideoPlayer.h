#pragma once
// Plays a video file into pictures the UI draws. Small on purpose: the desktop decodes on a worker
// thread, the browser hands the same clip to the page's own video element. A clip's sound follows the
// volume it is given, silent until then, as players expect of one that starts by itself.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Picture.h"
#include "platform/render/Size.h"

namespace tr {

// Videos larger than this a side are not played at all.
constexpr int kMaxVideoSourceSide = 4096;
// Frames of larger videos are scaled down to fit this a side, to bound the memory of a frame.
constexpr int kMaxVideoFrameSide = 1920;

// The frame size a video of `source` size is shown at: even sides within kMaxVideoFrameSide.
Size fittedVideoFrame(Size source);

class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;

    // A local file; false (logged) when it is not a video this player can show.
    virtual bool open(const std::string& file) = 0;
    // From the start, again and again when `loop`.
    virtual void play(bool loop) = 0;
    // Stops and forgets the frames; play() starts over.
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    // The frame size of the opened video; {0, 0} before it is known.
    virtual Size size() const = 0;
    // 0 (silent, the start) to 1; any time, also while playing.
    virtual void setVolume(float volume) = 0;
    // Main thread, once a frame: moves the clock on by `seconds` and answers the newest frame due
    // by then (the same object until a newer one is due), or null before the first.
    virtual std::shared_ptr<const Picture> currentFrame(double seconds) = 0;
};

// The backend the program chose; without one, makeVideoPlayer() answers null and callers show
// no video.
using VideoPlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;
void setVideoPlayerFactory(VideoPlayerFactory factory);
std::unique_ptr<VideoPlayer> makeVideoPlayer();
bool hasVideoPlayer();

}  // namespace tr
