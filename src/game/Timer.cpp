/*
 * StartCounter builds one tagged sequence: an integer tween from the match length down to 1, a
 * pause of a second, and a closing step that writes "0" and then reports the time-out to
 * LevelManager. The tween hands its numbers to ShowValue, which sets the text and the flashing
 * colour. A restart kills the earlier sequence, so an old clock cannot end the new match.
 */
#include "game/Timer.h"

#include <algorithm>
#include <string>

#include "game/LevelManager.h"
#include "game/TweenTag.h"
#include "platform/tween/TweenTargets.h"

namespace tap_race {

int Timer::HighlightCount(float dt) {
    // 25 s gives 8.75, cut to 8; 10 s gives 3, raised to 4; 60 s gives 21, lowered to 10.
    return std::clamp(int(dt * kHighlightShare), kMinHighlight, kMaxHighlight);
}

void Timer::StartCounter(float dt) {
    const int n = int(dt);
    const int highlightCount = HighlightCount(dt);
    tr::Tweens& tweens = engine().tweens();
    std::string tag = TweenTag(gameObject());
    tweens.kill(tag);
    auto sequence = tweens.sequence()->setTag(tag)->setTarget(tr::Handle<tr::Object>(this));

    if (tr::Text* label = tmpTime.get()) {
        label->setText(std::to_string(n));
        label->setColor(normalClr);
        // Rounded half to even: n shows for half a second, each next number for a second, 1 for
        // the last half second of the tween and the whole pause after it.
        if (n > 1)
            sequence->append(tr::valueToInt(
                                 tweens, *label,
                                 [this, highlightCount](int v) { ShowValue(v, highlightCount); }, n, 1, n - 1)
                                 ->setEase(tr::Ease::Linear));
    }
    // With a label, the tween's n - 1 seconds and this one add up to n: 20 is 19 + 1.
    if (n > 0) sequence->appendInterval(1.0);
    sequence->onComplete([this] {
        if (tr::Text* label = tmpTime.get()) {
            label->setColor(highlightClr);
            label->setText("0");
        }
        if (LevelManager* level = LevelManager::Instance()) level->TimeOut();
    });
}

void Timer::ShowValue(int v, int highlightCount) {
    tr::Text* label = tmpTime.get();
    if (!label) return;
    label->setText(std::to_string(v));
    // With a threshold of 8, the values 6, 4 and 2 take the highlight colour and 7, 5, 3 and 1 the
    // normal one.
    if (v < highlightCount) label->setColor(v % 2 == 0 ? highlightClr : normalClr);
}

void Timer::Describe(tr::ComponentInfo<Timer>& info) {
    info.field("tmpTime", &Timer::tmpTime)
        .field("normalClr", &Timer::normalClr)
        .field("highlightClr", &Timer::highlightClr);
}

}  // namespace tap_race
