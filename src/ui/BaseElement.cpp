/*
 * Shows and hides a view by alpha, raycast blocking and the isHide flag, leaving its node active,
 * and tells a listener on the same node. Init comes first, as it finds the canvas group and
 * listener that Show and Hide work through.
 */
#include "ui/BaseElement.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"
#include "ui/ListenerElement.h"

namespace tap_race {

void BaseElement::Init() {
    gameObject().setActive(true);
    rect().stretchToParent();
    tr::CanvasGroup* group = getComponent<tr::CanvasGroup>();
    if (!group) group = &gameObject().addComponent<tr::CanvasGroup>();
    canvasGroup = group;
    listener = getComponent<ListenerElement>();
    // Comes last, so the group and listener found above take the hidden state too.
    Hide();
}

void BaseElement::Show(const std::any&) {
    gameObject().setActive(true);
    isHide = false;
    SetActiveGroupCanvas(true);
    if (ListenerElement* l = listener.get()) l->Show();
}

void BaseElement::Hide() {
    isHide = true;
    SetActiveGroupCanvas(false);
    if (ListenerElement* l = listener.get()) l->Hide();
}

void BaseElement::SetActiveGroupCanvas(bool isAct) {
    tr::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->setBlocksRaycasts(isAct);
    group->setAlpha(isAct ? 1.0f : 0.0f);
}

void BaseElement::onUpdate() {
    tr::UiSystem* ui = tr::UiSystem::of(engine());
    // Reaches hidden elements as well, so an override meant for a visible view tests IsHide.
    if (ui && ui->input().backPressed()) OnClickedBackButton();
}

void BaseElement::onDestroy() {
    engine().tweens().kill(std::to_string(gameObject().instanceId()));
}

}  // namespace tap_race
