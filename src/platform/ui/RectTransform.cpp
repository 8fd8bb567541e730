/*
 * Derives a node's rectangle and transforms from its anchors, pivot, anchored position and size
 * delta. Nothing derived is stored: size, position and world matrix are worked out from the
 * parent's at each call, up to the root, so a change to an ancestor shows at the next query. The
 * setters for size and local position solve the same formulas backwards, against the parent as it
 * is at that moment.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tr {

namespace {
RectTransform* parentRect(const RectTransform& r) {
    GameObject* p = r.gameObject().parent();
    return p ? &p->rect() : nullptr;
}
}  // namespace

void RectTransform::setOffsets(Vec2 min, Vec2 max) {
    sizeDelta_ = max - min;
    // Uses the current pivot, so set the pivot first. Offsets of 10 and -10 give a delta of -20
    // and, with pivot 0.5, position 0.
    anchoredPosition_ = min + sizeDelta_ * pivot_;
}

void RectTransform::copyLayoutFrom(const RectTransform& other) {
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    anchoredPosition_ = other.anchoredPosition_;
    sizeDelta_ = other.sizeDelta_;
    z_ = other.z_;
    rotation_ = other.rotation_;
    localScale_ = other.localScale_;
}

void RectTransform::stretchToParent() {
    pivot_ = {0.5f, 0.5f};
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    setOffsets({0, 0}, {0, 0});
}

Vec2 RectTransform::parentSize() const {
    auto* p = parentRect(*this);
    return p ? p->size() : Vec2{};
}

Vec2 RectTransform::parentRectMin() const {
    auto* p = parentRect(*this);
    if (!p) return {};
    Rect r = p->localRect();
    return {r.x, r.y};
}

Vec2 RectTransform::size() const {
    // A parent 200 wide, anchors at 0.25 and 0.75 and a delta of 20 give a width of 120.
    return parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::setSize(Vec2 size) {
    sizeDelta_ = size - parentSize() * (anchorMax_ - anchorMin_);
}

Rect RectTransform::localRect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec3 RectTransform::localPosition() const {
    Vec2 ps = parentSize();
    // The pivot picks the point between the anchors that the anchored position counts from.
    Vec2 anchor{lerp(anchorMin_.x, anchorMax_.x, pivot_.x), lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    Vec2 p = parentRectMin() + ps * anchor + anchoredPosition_;
    return {p.x, p.y, z_};
}

void RectTransform::setLocalPosition(Vec3 p) {
    Vec3 current = localPosition();
    anchoredPosition_ = anchoredPosition_ + (p.xy() - current.xy());
    z_ = p.z;
}

Affine RectTransform::localToParent() const {
    Vec3 p = localPosition();
    // Applied right to left: scale and rotation act about the pivot, the local origin, before the
    // move into the parent.
    return Affine::translate(p.xy()) * Affine::rotateDegrees(rotation_) *
           Affine::scale({localScale_.x, localScale_.y});
}

Affine RectTransform::localToWorld() const {
    auto* p = parentRect(*this);
    return p ? p->localToWorld() * localToParent() : localToParent();
}

void RectTransform::worldCorners(Vec2 out[4]) const {
    Affine m = localToWorld();
    Rect r = localRect();
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x + r.w, r.y});
    out[2] = m.apply({r.x + r.w, r.y + r.h});
    out[3] = m.apply({r.x, r.y + r.h});
}

Rect RectTransform::worldBounds() const {
    Vec2 c[4];
    worldCorners(c);
    // A turned rectangle gets a larger box: a 100 by 100 square at 45 degrees spans about 141 each
    // way.
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace tr
