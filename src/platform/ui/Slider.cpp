/*
 * Holds a number within a range and turns it into anchors for the fill and the handle, and turns
 * pointer positions back into that number. Values given by callers and by dragging both go through
 * set(), which clamps, stores, redraws and then notifies if asked. Both directions of the
 * conversion use the fraction of the way from minimum to maximum, mirrored for the reversed
 * directions.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace tr {

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, false);
    // Needed even after set(), which returns early when the value stays the same. The fraction
    // still moves with the range: with a maximum of 10, value 5 lies at 0.5 from a minimum of 0
    // but at 0.2 from a minimum of 3.75.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, false);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, false);
    updateVisuals();
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // NaN would pass through the clamp, and since it never equals itself, set() would see a change
    // on each call.
    if (std::isnan(v)) v = min_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it shows as an empty bar.
    if (std::fabs(max_ - min_) < 1e-9f) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(lerp(min_, max_, std::clamp(t, 0.0f, 1.0f)));
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged_.invoke(value_);
}

void Slider::setFillRect(GameObject* node) {
    fill_ = node;
    updateVisuals();
}

void Slider::setHandleRect(GameObject* node) {
    handle_ = node;
    updateVisuals();
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    if (GameObject* f = fill_.get()) {
        Vec2 min{0, 0}, max{1, 1};
        float& lo = horizontal ? min.x : min.y;
        float& hi = horizontal ? max.x : max.y;
        // A reversed fill grows from the far end: at t = 0.25, RightToLeft spans anchors 0.75 to
        // 1, LeftToRight 0 to 0.25.
        if (reversed)
            lo = 1 - t;
        else
            hi = t;
        f->rect().setAnchors(min, max);
    }
    if (GameObject* h = handle_.get()) {
        // Both anchors meet at one point along the track, so the handle keeps its own length there
        // while it stretches across.
        float at = reversed ? 1 - t : t;
        Vec2 min = horizontal ? Vec2{at, 0} : Vec2{0, at};
        Vec2 max = horizontal ? Vec2{at, 1} : Vec2{1, at};
        h->rect().setAnchors(min, max);
    }
}

void Slider::setFromPointer(Vec2 world) {
    // The track is the area the fill or the handle moves in.
    GameObject* track = &gameObject();
    // The handle's parent comes first, then the fill's; with neither, the slider's own rectangle
    // is the track.
    if (GameObject* h = handle_.get(); h && h->parent())
        track = h->parent();
    else if (GameObject* f = fill_.get(); f && f->parent())
        track = f->parent();
    auto inverse = track->rect().localToWorld().inverse();
    // A track scaled to nothing has no inverse, so the pointer leaves the value alone.
    if (!inverse) return;
    Vec2 p = inverse->apply(world);
    Rect r = track->rect().localRect();
    bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float length = horizontal ? r.w : r.h;
    if (length <= 0) return;
    float t = horizontal ? (p.x - r.x) / length : (p.y - r.y) / length;
    setNormalizedValue(reversed ? 1 - t : t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

}  // namespace tr
