/*
 * A press during play starts up to two separate sequences: one shrinks the counter back from its
 * enlarged scale, the other fades the fill from a lighter shade to its resting colour. Each is
 * tagged by its own node, so a new press stops the previous run on that node first. Both ends of
 * the fade come from the cached resting colour, not from what is on screen.
 */
#include "game/TapPulse.h"

#include "game/LevelManager.h"
#include "game/TweenTag.h"
#include "platform/tween/TweenTargets.h"

namespace tap_race {

// The first call must come before a flash has coloured the fill, or the lightened shade would be
// kept as the resting colour.
tr::Color TapPulse::BaseColor() {
    if (!baseColor_) baseColor_ = fill ? fill->color() : tr::Color::white();
    return *baseColor_;
}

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
    if (tr::Image* image = fill.get()) {
        const tr::Color base = BaseColor();
        // With flashLighten at 0.28 a channel of 0.5 goes to 0.64; alpha stays as it was.
        const tr::Color bright{tr::lerp(base.r, 1, flashLighten), tr::lerp(base.g, 1, flashLighten),
                               tr::lerp(base.b, 1, flashLighten), base.a};
        std::string tag = TweenTag(image->gameObject());
        tweens.kill(tag);
        image->setColor(bright);
        // The callbacks run on later frames, so they hold a handle and check it each time.
        tr::Handle<tr::Image> target(image);
        auto settle = tr::valueTo(
            tweens, *image,
            [target, base, bright](float t) {
                if (tr::Image* i = target.get())
                    i->setColor({tr::lerp(bright.r, base.r, t), tr::lerp(bright.g, base.g, t),
                                 tr::lerp(bright.b, base.b, t), base.a});
            },
            0.0f, 1.0f, seconds * 1.5);
        tweens.sequence()
            ->setTag(tag)
            ->setTarget(tr::Handle<tr::Object>(image))
            ->append(settle->setEase(tr::Ease::OutQuad))
            ->onComplete([target, base] {
                if (tr::Image* i = target.get()) i->setColor(base);
            });
    }
}

void TapPulse::Describe(tr::ComponentInfo<TapPulse>& info) {
    info.field("counter", &TapPulse::counter)
        .field("fill", &TapPulse::fill)
        .field("bumpScale", &TapPulse::bumpScale)
        .field("flashLighten", &TapPulse::flashLighten)
        .field("seconds", &TapPulse::seconds)
        .handler("Pulse", &TapPulse::Pulse);
}

}  // namespace tap_race
