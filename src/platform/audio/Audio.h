#pragma once
// The audio service: clips by path under the assets folder and players that play them. Backends:
// MixerAudio (the sound device) and RecordingAudio (silent, remembers what was played).

#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/ClipId.h"

namespace tr {

class Audio {
  public:
    virtual ~Audio() = default;

    // "Sounds/click" finds Sounds/click.wav or .ogg under the assets folder (an absolute path or a
    // name with an extension is taken as given). Cached per path; a missing clip is logged once and
    // gives the invalid ClipId.
    virtual ClipId loadClip(const std::string& path) = 0;
    // The path a clip was loaded by; "" for the invalid clip.
    virtual std::string clipPath(ClipId clip) const = 0;
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
    // Once per frame, for backends that need it.
    virtual void update() {}
};

}  // namespace tr
