#pragma once
// Sound through the device with SDL2_mixer: each player owns a mixer channel, one-shots take free
// ones. Without a device it runs silently, exactly like RecordingAudio.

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

  private:
    struct Core;
    class Player;
    std::shared_ptr<Core> core_;
    std::unique_ptr<RecordingAudio> silent_;
};

}  // namespace tr
