/*
 * Scales a node up while it is pressed and plays a shared click sound at touch-down. onCreate
 * finds the Button and sets the resting scale; onStart then hooks the relay's press and release
 * events to OnPointerDown and OnPointerUp, which Describe also offers to templates as handlers.
 * The sound is one function for the whole program, empty until it is set.
 */
#include "ui/UIScaleButton.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/RectTransform.h"

namespace tap_race {
namespace {

// A local static is built on first use, so even another file's static initialiser can set the
// hook.
UIScaleButton::ClickSound& clickSound() {
    static UIScaleButton::ClickSound play;
    return play;
}

}  // namespace

void UIScaleButton::SetClickSound(ClickSound play) {
    clickSound() = std::move(play);
}

const UIScaleButton::ClickSound& UIScaleButton::GetClickSound() {
    return clickSound();
}

void UIScaleButton::onCreate() {
    myBtn = getComponent<tr::Button>();
    rect().setLocalScale(from);
    if (tr::Button* button = myBtn.get()) {
        if (!ignoreTransition) button->setTransition(tr::Selectable::Transition::None);
    } else {
        tr::Log::warning("UIScaleButton on '" + gameObject().path() +
                         "' has no Button; presses are never refused");
    }
}

void UIScaleButton::onStart() {
    auto* relay = getComponent<tr::PointerRelay>();
    if (!relay) {
        tr::Log::warning("UIScaleButton on '" + gameObject().path() +
                         "' has no PointerRelay; it will not react");
        return;
    }
    // The listeners test a handle at each event; a bare this would dangle if the relay outlived
    // the component.
    tr::Handle<UIScaleButton> self(this);
    relay->onDown().addListener([self](const tr::PointerEvent&) {
        if (UIScaleButton* b = self.get()) b->OnPointerDown();
    });
    relay->onUp().addListener([self](const tr::PointerEvent&) {
        if (UIScaleButton* b = self.get()) b->OnPointerUp();
    });
}

void UIScaleButton::OnPointerDown() {
    // A disabled button neither grows nor sounds; with no Button the press goes through.
    if (tr::Button* button = myBtn.get(); button && !button->isInteractable()) return;
    if (from < to) rect().setLocalScale(to);
    if (!ignoreSound)
        if (const ClickSound& play = clickSound()) play();
}

void UIScaleButton::OnPointerUp() {
    if (from < to) rect().setLocalScale(from);
}

void UIScaleButton::Describe(tr::ComponentInfo<UIScaleButton>& info) {
    info.field("from", &UIScaleButton::from)
        .field("to", &UIScaleButton::to)
        .field("ignoreSound", &UIScaleButton::ignoreSound)
        .field("ignoreTransition", &UIScaleButton::ignoreTransition)
        .handler("OnPointerDown", &UIScaleButton::OnPointerDown)
        .handler("OnPointerUp", &UIScaleButton::OnPointerUp);
}

}  // namespace tap_race
