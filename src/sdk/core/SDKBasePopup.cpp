/*
 * Switches a popup between visible and hidden through the alpha and raycast blocking of one
 * CanvasGroup, so hiding does not deactivate the node. Init fills the parent and ends hidden; Show
 * then reveals the group, starts the panel's pop and closes the press gate for at least as long as
 * the pop lasts. The pop changes the panel's scale and the banner shift its position, so the two
 * can overlap.
 */
#include "sdk/core/SDKBasePopup.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/PressGate.h"

namespace InHouseSDK {

namespace {
constexpr float kPopFrom = 0.9f;
constexpr float kPopPeak = 1.1f;
constexpr double kPopHalf = 0.5;
}  // namespace

void SDKBasePopup::Init() {
    gameObject().setActive(true);
    tr::RectTransform& r = rect();
    r.setLocalScale(1.0f);
    r.setLocalPosition({0, 0, 0});
    r.stretchToParent();
    group();
    Hide();
}

void SDKBasePopup::keepPanelClearOfBanner(float inset) {
    tr::GameObject* panel = pContainer.get();
    if (!panel) return;
    tr::RectTransform& own = rect();
    tr::RectTransform& p = panel->rect();
    // The panel's edges at its designed place and at rest (the pop only scales it for a moment),
    // against the popup's own edges.
    float restY = p.localPosition().y - panelShift_;
    float bottom = restY - p.size().y * p.pivot().y;
    float top = restY + p.size().y * (1 - p.pivot().y);
    float ownBottom = -own.size().y * own.pivot().y;
    float ownTop = own.size().y * (1 - own.pivot().y);
    float shift = 0;
    // Take a popup 1000 high and a panel 900 high, both with pivot 0.5, the panel resting at 0:
    // ownBottom is -500 and bottom is -450. An inset of 120 gives max(0, -500 + 120 + 450) = 70,
    // so the panel rises by 70; an inset of 40 gives 0. A negative inset measures from the top
    // edges and moves the panel down.
    if (inset > 0) shift = std::max(0.0f, ownBottom + inset - bottom);
    if (inset < 0) shift = std::min(0.0f, ownTop + inset - top);
    if (shift == panelShift_) return;
    tr::Vec2 at = p.anchoredPosition();
    // Adds the difference from the shift already applied, so repeated calls do not add up.
    p.setAnchoredPosition({at.x, at.y + shift - panelShift_});
    panelShift_ = shift;
}

void SDKBasePopup::Show(const std::any&) {
    isHide = false;
    SetActiveGroupCanvas(true);
    AnimationShow();
    // A finger still on the control that opened the popup must not land on it before it settles.
    tr::PressGate* gate = getComponent<tr::PressGate>();
    if (!gate) gate = &gameObject().addComponent<tr::PressGate>();
    // With a panel the pop lasts 2 * 0.5 = 1 second, and the gate stays closed for that long or
    // for kSettleSeconds, whichever is longer.
    gate->closeFor(std::max(tr::PressGate::kSettleSeconds, pContainer ? 2 * kPopHalf : 0.0));
}

void SDKBasePopup::Hide() {
    isHide = true;
    SetActiveGroupCanvas(false);
}

void SDKBasePopup::SetActiveGroupCanvas(bool isAct) {
    tr::CanvasGroup& g = group();
    g.setBlocksRaycasts(isAct);
    g.setAlpha(isAct ? 1.0f : 0.0f);
}

tr::CanvasGroup& SDKBasePopup::group() {
    if (tr::CanvasGroup* g = canvasGroup.get()) return *g;
    tr::CanvasGroup* g = getComponent<tr::CanvasGroup>();
    if (!g) g = &gameObject().addComponent<tr::CanvasGroup>();
    canvasGroup = g;
    return *g;
}

std::string SDKBasePopup::TweenId() const {
    return std::to_string(gameObject().instanceId());
}

void SDKBasePopup::AnimationShow() {
    tr::GameObject* panel = pContainer.get();
    if (!panel) return;
    tr::Tweens& tweens = engine().tweens();
    // A show during the pop restarts it from the small end.
    tweens.kill(TweenId());
    tr::RectTransform& r = panel->rect();
    r.setLocalScale(kPopFrom);
    // The completion callback looks the panel up through this handle, because the panel may be
    // gone by then.
    tr::Handle<tr::GameObject> target(panel);
    tweens.sequence()
        ->append(tr::scaleTo(tweens, r, kPopPeak, kPopHalf))
        ->append(tr::scaleTo(tweens, r, 1.0f, kPopHalf))
        ->setTag(TweenId())
        ->setTarget(target)
        ->onComplete([target] {
            if (tr::GameObject* p = target.get()) p->rect().setLocalScale(1.0f);
        });
}

void SDKBasePopup::onDestroy() {
    engine().tweens().kill(TweenId());
    if (tr::GameObject* panel = pContainer.get()) panel->rect().setLocalScale(1.0f);
}

}  // namespace InHouseSDK
