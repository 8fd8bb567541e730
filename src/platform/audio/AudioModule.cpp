/*
 * Asks the sound module's entry function to build the audio backend, giving null when no entry is
 * found.
 */
#include "platform/audio/AudioModule.h"

#include "platform/engine/SharedModule.h"

namespace tr {

std::unique_ptr<Audio> makeModuleAudio(const std::string& assetsDir) {
    std::unique_ptr<Audio> made;
    if (auto entry = reinterpret_cast<AudioModuleEntry>(moduleEntry(kAudioModuleFile, kAudioModuleEntry)))
        entry(assetsDir, made);
    return made;
}

}  // namespace tr
