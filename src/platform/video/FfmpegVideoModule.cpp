// The entry point of the video module: the program reaches the decoder only through it.

#include "platform/video/FfmpegVideoPlayer.h"
#include "platform/video/VideoModule.h"

extern "C" __attribute__((visibility("default"))) void trMakeVideoPlayer(
    std::unique_ptr<tr::VideoPlayer>& made) {
    made = std::make_unique<tr::FfmpegVideoPlayer>();
}
