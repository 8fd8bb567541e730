#pragma once
// The desktop's video decoder lives in a module of its own (its libraries are the heaviest the
// program has): the module and the program agree here on its file and entry point.

#include <memory>

#include "platform/video/VideoPlayer.h"

namespace tr {

constexpr const char* kVideoModuleFile = "libtr_video_ffmpeg.so";
constexpr const char* kVideoModuleEntry = "trMakeVideoPlayer";
using VideoModuleEntry = void (*)(std::unique_ptr<VideoPlayer>& made);

// A player from the module, which is loaded by the first call; null when the module is missing
// (logged), so callers show no video.
std::unique_ptr<VideoPlayer> makeModuleVideoPlayer();

}  // namespace tr
