#pragma once
// A sound source on a scene object: one player of the engine's audio that lives and goes quiet with
// its component. Being a component, it has an instance id that tags its tweens (a volume fade).

#include <memory>

#include "platform/audio/AudioPlayer.h"
#include "platform/engine/Component.h"

namespace tr {

class SoundEmitter final : public Component {
  public:
    SoundEmitter();
    ~SoundEmitter() override;

    // Made on first use from the engine's audio; stopped when the component is destroyed.
    AudioPlayer& player();

  protected:
    void onDestroy() override;

  private:
    std::unique_ptr<AudioPlayer> player_;
};

}  // namespace tr
