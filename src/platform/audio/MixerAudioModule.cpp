// The entry point of the audio module: the program reaches SDL2_mixer only through it.

#include "platform/audio/AudioModule.h"
#include "platform/audio/MixerAudio.h"

extern "C" __attribute__((visibility("default"))) void trMakeAudio(const std::string& assetsDir,
                                                                   std::unique_ptr<tr::Audio>& made) {
    made = std::make_unique<tr::MixerAudio>(assetsDir);
}
