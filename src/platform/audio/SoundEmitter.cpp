/*
 * Creates its audio player only when first asked, reuses it afterwards, and on destruction stops
 * it if one was made.
 */
#include "platform/audio/SoundEmitter.h"

#include "platform/engine/Engine.h"

namespace tr {

SoundEmitter::SoundEmitter() = default;

SoundEmitter::~SoundEmitter() = default;

AudioPlayer& SoundEmitter::player() {
    if (!player_) player_ = engine().audio().createPlayer();
    return *player_;
}

void SoundEmitter::onDestroy() {
    if (player_) player_->stop();
}

}  // namespace tr
