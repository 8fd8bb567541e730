/*
 * Keeps a control's target graphic tinted to match whether it is idle, pressed or disabled.
 * Setters, pointer events and updates lead to refreshLook(), which works the tint out afresh from
 * the current state, so extra calls do no harm. tinted_ remembers the graphic last coloured, so it
 * can be returned to white when the target changes or the control is disabled.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace tr {

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    // Pointers still down are forgotten, so switching it back on shows no press until a new one
    // arrives.
    if (!on) pointersDown_.clear();
    refreshLook();
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::groupsAllowInteraction(gameObject());
}

void Selectable::setTransition(Transition transition) {
    transition_ = transition;
    refreshLook();
}

Graphic* Selectable::targetGraphic() const {
    // A null that was set explicitly counts as a choice: it means no graphic, and the node's own
    // Image is not used instead.
    if (targetSet_) return target_.get();
    return ownImageIsTarget_ ? getComponent<Image>() : nullptr;
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    target_ = graphic;
    targetSet_ = true;
    refreshLook();
}

void Selectable::setNormalColor(Color c) {
    normal_ = c;
    refreshLook();
}

void Selectable::setPressedColor(Color c) {
    pressed_ = c;
    refreshLook();
}

void Selectable::setDisabledColor(Color c) {
    disabled_ = c;
    refreshLook();
}

void Selectable::onPointerDown(const PointerEvent& e) {
    if (!isInteractable()) return;
    pointersDown_.insert(e.pointerId);
    refreshLook();
}

void Selectable::onPointerUp(const PointerEvent& e) {
    pointersDown_.erase(e.pointerId);
    refreshLook();
}

void Selectable::onDisable() {
    pointersDown_.clear();
    if (Graphic* g = tinted_.get()) g->setTint(Color::white());
    tinted_.reset();
}

void Selectable::refreshLook() {
    Graphic* target = targetGraphic();
    if (Graphic* old = tinted_.get(); old && old != target) old->setTint(Color::white());
    tinted_ = target;
    if (!target || !isActiveAndEnabled()) return;
    if (transition_ == Transition::None) {
        target->setTint(Color::white());
        return;
    }
    if (!isInteractable())
        target->setTint(disabled_);
    else
        target->setTint(isPressed() ? pressed_ : normal_);
}

}  // namespace tr
