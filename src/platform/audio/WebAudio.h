#pragma once
// Sound through the page's WebAudio: clips are decoded by the browser from the preloaded files, each
// player has its own gain, one-shots get a source of their own. Phone browsers keep sound off until
// the player first touches the page, so the context is unlocked by the first touch, click or key;
// while the page is hidden the context is suspended.

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace tr {

class WebAudio final : public Audio {
  public:
    // Clips under the assets folder (Assets::defaultRoot()).
    WebAudio();
    explicit WebAudio(std::string assetsDir);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    ClipId loadClip(const std::string& path) override;
    std::string clipPath(ClipId clip) const override;
    std::unique_ptr<AudioPlayer> createPlayer() override;

  private:
    struct Core;
    class Player;
    std::shared_ptr<Core> core_;
};

}  // namespace tr
