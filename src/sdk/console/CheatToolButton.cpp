/*
 * Moves the floating button between three states: at rest, following the pointer, and gliding to
 * an edge. The glide exists only while moveToPosCoroutine holds a value; starting a drag clears
 * it, letting go creates it and onUpdate advances it. Positions are handled in screen pixels and
 * converted through RootScale when the rect is read or written, so halfSize has to be measured
 * again before snapping when the viewport changes.
 */
#include "sdk/console/CheatToolButton.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace InHouseSDK {

namespace {

float keptInside(float v, float half, float extent) {
    if (v < half) return half;
    if (v > extent - half) return extent - half;
    return v;
}

}  // namespace

// On a 1000 by 2000 screen with a half size of 50, a button at (100, 900) is 100 from the left and
// 900 from the bottom, so it settles at (50, 900). Equal distances go to the top or bottom edge.
tr::Vec3 CheatSnapTarget(tr::Vec2 p, tr::Vec2 halfSize, tr::Vec2 screen) {
    // Left is not an absolute value: a button let go off the left edge still goes left.
    float left = p.x, right = std::fabs(p.x - screen.x);
    float bottom = std::fabs(p.y), top = std::fabs(p.y - screen.y);
    float h = std::min(left, right), v = std::min(bottom, top);
    if (h < v) {
        float x = left < right ? halfSize.x : screen.x - halfSize.x;
        return {x, keptInside(p.y, halfSize.y, screen.y), 0};
    }
    float y = bottom < top ? halfSize.y : screen.y - halfSize.y;
    return {keptInside(p.x, halfSize.x, screen.x), y, 0};
}

void CheatToolButton::onCreate() {
    // Despite its name, this is the button's own rect, not that of the popup.
    popupTransform = &gameObject().rect();
    if (tr::GameObject* popup = pCheatPopup.get()) popup->setActive(false);
}

float CheatToolButton::RootScale() const {
    const tr::GameObject* top = &gameObject();
    while (top->parent())
        top = top->parent();
    // The scaler's answer holds before the canvas is first laid out, when the button starts.
    if (const tr::CanvasScaler* scaler = top->getComponent<tr::CanvasScaler>())
        return scaler->scaleFor(engine().screenSize());
    float s = top->rect().localScale().x;
    // A scale of zero or less becomes 1, because SetScreenPosition divides by the result.
    return s > 0 ? s : 1;
}

void CheatToolButton::PlaceAtEdge() {
    MeasureHalfSize();
    // A glide left running would move the button away again in the next onUpdate.
    moveToPosCoroutine.reset();
    SetScreenPosition(CheatSnapTarget(ScreenPosition().xy(), halfSize, engine().screenSize()));
}

void CheatToolButton::MeasureHalfSize() {
    tr::Vec2 size = gameObject().rect().size();
    // 120 units at a root scale of 1.5 give a half size of 90 pixels.
    halfSize = size * (0.5f * RootScale());
}

tr::Vec3 CheatToolButton::ScreenPosition() const {
    tr::Vec2 p = gameObject().rect().anchoredPosition() * RootScale();
    return {p.x, p.y, 0};
}

void CheatToolButton::SetScreenPosition(tr::Vec3 position) {
    gameObject().rect().setAnchoredPosition(position.xy() * (1.0f / RootScale()));
}

void CheatToolButton::onPointerDown(const tr::PointerEvent&) {
    // Cleared on the next press and not at the end of the drag, so a click reported after
    // onEndDrag is still known to belong to that drag.
    pressDragged_ = false;
}

void CheatToolButton::onPointerClick(const tr::PointerEvent&) {
    if (isPopupBeingDragged || pressDragged_) return;
    if (tr::GameObject* popup = pCheatPopup.get()) {
        popup->setActive(true);
        popup->setAsLastSibling();
    }
}

void CheatToolButton::onBeginDrag(const tr::PointerEvent&) {
    isPopupBeingDragged = true;
    pressDragged_ = true;
    moveToPosCoroutine.reset();
}

void CheatToolButton::onDrag(const tr::PointerEvent& e) {
    SetScreenPosition({e.position.x, e.position.y, 0});
}

void CheatToolButton::onEndDrag(const tr::PointerEvent&) {
    Snap();
    isPopupBeingDragged = false;
}

void CheatToolButton::Snap() {
    tr::Vec3 target = CheatSnapTarget(ScreenPosition().xy(), halfSize, engine().screenSize());
    // The glide starts from the current position and replaces one already running.
    moveToPosCoroutine = Glide{ScreenPosition(), target, 0};
}

void CheatToolButton::OnViewportDimensionsChanged() {
    if (!gameObject().activeInHierarchy()) return;
    MeasureHalfSize();
    Snap();
}

void CheatToolButton::onUpdate() {
    if (!moveToPosCoroutine) return;
    Glide& g = *moveToPosCoroutine;
    // Progress grows by 4 per second. With frames of 0.1 seconds it goes 0.4, 0.8, 1.2, and the
    // clamp below keeps the last step from passing the target.
    g.t += engine().time().unscaledDeltaTime() * 4;
    float k = std::min(g.t, 1.0f);
    SetScreenPosition({g.start.x + (g.target.x - g.start.x) * k, g.start.y + (g.target.y - g.start.y) * k,
                       g.start.z + (g.target.z - g.start.z) * k});
    if (g.t >= 1) moveToPosCoroutine.reset();
}

}  // namespace InHouseSDK
