#pragma once
// Sound through the device with SDL2_mixer: each player owns a mixer channel, one-shots take free
// ones. Sound effects (WAV) are decoded whole; music (MP3, OGG) streams from its file through the
// mixer's one music stream while one player plays it. Without a device it runs silently, exactly
// like RecordingAudio.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudio.h"

namespace tr {

class MixerAudio final : public Audio {
  public:
    // Clips under the assets folder (Assets::defaultRoot()).
    MixerAudio();
    explicit MixerAudio(std::string assetsDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when no device could be opened and sounds are silent.
    bool deviceOpen() const { return core_ != nullptr; }

    ClipId loadClip(const std::string& path) override;
    std::string clipPath(ClipId clip) const override;
    std::unique_ptr<AudioPlayer> createPlayer() override;

    // The bytes of the clips decoded whole.
    std::size_t decodedBytes() const;

  private:
    struct Core;
    class Player;
    std::shared_ptr<Core> core_;
    std::unique_ptr<RecordingAudio> silent_;
};

}  // namespace tr
