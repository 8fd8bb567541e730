/*
 * Builds the whole countdown up front as one tween sequence on two labels, then lets the tween
 * engine drive it. Init lays down the steps, ShowDigit runs as each one begins, and completion
 * clears both labels before handing control to the caller. The growing copy runs in a second
 * sequence with a tag of its own, so each can be killed without the other.
 */
#include "game/CountTimeUI.h"

#include <string>
#include <utility>

#include "game/AudioManager.h"
#include "game/TweenTag.h"
#include "platform/tween/TweenTargets.h"

namespace tap_race {

void CountTimeUI::Init(int v, std::function<void()> callback) {
    gameObject().setActive(true);
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(gameObject());
    // Drops a countdown still running under this tag, so two never write to the same labels.
    tweens.kill(tag);
    auto sequence = tweens.sequence()->setTag(tag)->setTarget(tr::Handle<tr::Object>(this));

    SetTexts("READY", "");
    sequence->appendInterval(kReadySeconds);
    // With v = 3, k runs 2, 1, 0 and ShowDigit prints k + 1, so 3, 2, 1 after 0.5 s of READY: 3.5
    // s in all. With v at 0 or below only READY plays.
    for (int k = v - 1; k >= 0; --k) {
        sequence->appendCallback([this, k] { ShowDigit(k); });
        sequence->appendInterval(kStepSeconds);
        sequence->appendCallback([this, k] {
            if (tr::Text* count = tmpCount.get()) count->setText(std::to_string(k));
        });
    }
    sequence->onComplete([this, callback = std::move(callback)] {
        if (tr::Text* effect = tmpEffect.get()) engine().tweens().kill(TweenTag(effect->gameObject()));
        SetTexts("", "");
        if (callback) callback();
    });
}

void CountTimeUI::ShowDigit(int k) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundGame::Sound_Count, 0);
    ResetEffect(tmpEffect.get());
    std::string digit = std::to_string(k + 1);
    SetTexts(digit, digit);
    tr::Text* effect = tmpEffect.get();
    if (!effect) return;
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(effect->gameObject());
    tweens.kill(tag);
    // 0.9 of a 1 s step: the copy has faded 0.1 s before the next digit needs it.
    const double span = kEffectShare * kStepSeconds;
    tweens.sequence()
        ->setTag(tag)
        ->setTarget(tr::Handle<tr::Object>(effect))
        ->append(tr::scaleTo(tweens, effect->rect(), kEffectScale, span)->setEase(tr::Ease::Linear))
        ->join(tr::fadeTo(tweens, *effect, 0.0f, span)->setEase(tr::Ease::Linear))
        ->onComplete([label = tr::Handle<tr::Text>(effect)] { ResetEffect(label.get()); });
}

void CountTimeUI::ResetEffect(tr::Text* effect) {
    if (!effect) return;
    effect->rect().setLocalScale(1.0f);
    effect->setAlpha(1.0f);
}

void CountTimeUI::SetTexts(const std::string& count, const std::string& effect) {
    if (tr::Text* label = tmpCount.get()) label->setText(count);
    if (tr::Text* label = tmpEffect.get()) label->setText(effect);
}

void CountTimeUI::Describe(tr::ComponentInfo<CountTimeUI>& info) {
    info.field("tmpCount", &CountTimeUI::tmpCount).field("tmpEffect", &CountTimeUI::tmpEffect);
}

}  // namespace tap_race
