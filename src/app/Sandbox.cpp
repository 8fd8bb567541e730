/*
 * Publishes its fields and handlers under string names and runs three independent demos: a tap
 * counter, a label that follows the toggles, and a bar moved by an endless tween. onStart tags the
 * tween sequence with the instance id, and onDestroy kills it by that same tag.
 */
#include "app/Sandbox.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace tr {

void Sandbox::Describe(ComponentInfo<Sandbox>& info) {
    info.field("counterLabel", &Sandbox::counterLabel)
        .field("choiceLabel", &Sandbox::choiceLabel)
        .field("bar", &Sandbox::bar)
        .field("choices", &Sandbox::choices)
        .field("fillSeconds", &Sandbox::fillSeconds)
        .handler("OnClickedTapButton", &Sandbox::OnClickedTapButton)
        .handler("OnChoiceChanged", &Sandbox::OnChoiceChanged);
}

void Sandbox::onStart() {
    if (!bar) return;
    // The tween holds a handle and tests it on each step, since the bar may be gone while the loop
    // still runs.
    Handle<Slider> target(bar);
    auto fill = engine().tweens().tweenFloat(
        [target](float v) {
            if (target) target->setValueWithoutNotify(v);
        },
        0.0f, 1.0f, fillSeconds);
    fill->setEase(Ease::InOutSine);
    engine()
        .tweens()
        .sequence()
        ->append(fill)
        ->appendInterval(0.5)
        ->setLoops(-1)
        ->setTag(std::to_string(instanceId()))
        ->setTarget(Handle<Object>(bar));
}

void Sandbox::onDestroy() {
    engine().tweens().kill(std::to_string(instanceId()));
}

void Sandbox::OnClickedTapButton() {
    ++taps_;
    if (counterLabel) counterLabel->setText("Taps: <b>" + std::to_string(taps_) + "</b>");
}

void Sandbox::OnChoiceChanged() {
    // Index 0 stands for 2 players, so the third toggle gives 2 + 2 = 4. With none on, the label
    // keeps its text.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] && choices[i]->isOn() && choiceLabel)
            choiceLabel->setText("<color=#FFD166>" + std::to_string(i + 2) + "</color> players");
}

}  // namespace tr
