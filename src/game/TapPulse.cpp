#include "game/TapPulse.h"

#include "game/LevelManager.h"
#include "game/TweenTag.h"
#include "platform/tween/TweenTargets.h"

namespace tap_race {

void TapPulse::Pulse() {
    LevelManager* level = LevelManager::Instance();
    if (!level || level->State != GameState::In_Game) return;
    tr::Tweens& tweens = engine().tweens();
    if (tr::GameObject* node = counter.get()) {
        tweens.kill(TweenTag(*node));
        node->rect().setLocalScale(bumpScale);
        tweens.sequence()
            ->setTag(TweenTag(*node))
            ->setTarget(tr::Handle<tr::Object>(node))
            ->append(tr::scaleTo(tweens, node->rect(), 1.0f, seconds)->setEase(tr::Ease::OutQuad));
    }
    if (tr::Image* overlay = flash.get()) {
        tweens.kill(TweenTag(overlay->gameObject()));
        overlay->setAlpha(flashAlpha);
        tweens.sequence()
            ->setTag(TweenTag(overlay->gameObject()))
            ->setTarget(tr::Handle<tr::Object>(overlay))
            ->append(tr::fadeTo(tweens, *overlay, 0.0f, seconds * 1.5)->setEase(tr::Ease::OutQuad));
    }
}

void TapPulse::Describe(tr::ComponentInfo<TapPulse>& info) {
    info.field("counter", &TapPulse::counter)
        .field("flash", &TapPulse::flash)
        .field("bumpScale", &TapPulse::bumpScale)
        .field("flashAlpha", &TapPulse::flashAlpha)
        .field("seconds", &TapPulse::seconds)
        .handler("Pulse", &TapPulse::Pulse);
}

}  // namespace tap_race
