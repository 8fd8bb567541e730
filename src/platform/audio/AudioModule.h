#pragma once
// The desktop's sound device lives in a module of its own (its libraries bring synthesisers and
// tracker players), so a program that plays no sound (headless) never loads them: the module and
// the program agree here on its file and entry point.

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace tr {

constexpr const char* kAudioModuleFile = "libtr_audio_mixer.so";
constexpr const char* kAudioModuleEntry = "trMakeAudio";
using AudioModuleEntry = void (*)(const std::string& assetsDir, std::unique_ptr<Audio>& made);

// The device's audio over clips under ASSETS_DIR, loading the module; null when it is missing
// (logged).
std::unique_ptr<Audio> makeModuleAudio(const std::string& assetsDir);

}  // namespace tr
