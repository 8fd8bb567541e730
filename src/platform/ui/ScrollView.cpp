#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {
constexpr float kShortestIndicator = 48;  // canvas units, so the bar stays findable on a long list
// The finger's speed at its release is read over its last tenth of a second: a finger that rested
// longer before lifting flings nothing.
constexpr double kSpeedWindow = 0.1;
// Slower than this (canvas units per second) the list is at rest.
constexpr float kRestSpeed = 20;
}  // namespace

void ScrollView::setContent(GameObject* node) {
    content_ = node;
    position_ = 0;
    velocity_ = 0;
    place();
}

void ScrollView::setDeceleration(float keptPerSecond) {
    deceleration_ = std::clamp(keptPerSecond, 0.001f, 0.99f);
}

float ScrollView::maxScroll() const {
    GameObject* content = content_.get();
    if (!content) return 0;
    return std::max(0.0f, content->rect().size().y - rect().size().y);
}

void ScrollView::setScrollPosition(float units) {
    velocity_ = 0;
    moveTo(units);
}

void ScrollView::moveTo(float units) {
    position_ = std::clamp(units, 0.0f, maxScroll());
    place();
}

void ScrollView::scrollIntoView(const GameObject& node) {
    Rect view = rect().worldBounds(), box = node.rect().worldBounds();
    float upp = unitsPerPixel();
    // World y grows upwards; scrolling further down moves the content up.
    if (box.y + box.h > view.y + view.h)
        setScrollPosition(position_ - (box.y + box.h - view.y - view.h) * upp);
    else if (box.y < view.y)
        setScrollPosition(position_ + (view.y - box.y) * upp);
}

float ScrollView::unitsPerPixel() const {
    Affine toWorld = rect().localToWorld();
    Vec2 up = toWorld.apply({0, 1}) - toWorld.apply({0, 0});
    float pixels = std::hypot(up.x, up.y);
    return pixels > 0 ? 1 / pixels : 1;
}

void ScrollView::onPointerDown(const PointerEvent&) {
    velocity_ = 0;  // a touch holds the moving list where it is
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
    if (dragPointer_ >= 0) return;
    dragPointer_ = e.pointerId;
    velocity_ = 0;
    sampleCount_ = 0;
}

void ScrollView::onDrag(const PointerEvent& e) {
    if (e.pointerId != dragPointer_) return;
    // The content follows the finger: dragging up shows what lies further down.
    moveTo(position_ + e.delta.y * unitsPerPixel());
}

void ScrollView::onEndDrag(const PointerEvent& e) {
    if (e.pointerId != dragPointer_) return;
    dragPointer_ = -1;
    velocity_ = e.cancelled ? 0 : releaseSpeed(engine().time().realTime());
    if (std::abs(velocity_) < kRestSpeed) velocity_ = 0;
}

void ScrollView::onScroll(const PointerEvent& e) {
    setScrollPosition(position_ - e.scroll.y * wheelStep_);
}

void ScrollView::onDisable() {
    velocity_ = 0;
    dragPointer_ = -1;
}

void ScrollView::remember(double now) {
    Sample& newest = samples_[size_t((sampleCount_ + int(samples_.size()) - 1) % int(samples_.size()))];
    if (sampleCount_ > 0 && newest.time == now) {
        newest.position = position_;
        return;
    }
    samples_[size_t(sampleCount_ % int(samples_.size()))] = {now, position_};
    ++sampleCount_;
}

float ScrollView::releaseSpeed(double now) const {
    const Sample* oldest = nullptr;
    int kept = std::min(sampleCount_, int(samples_.size()));
    for (int i = 1; i <= kept; ++i) {
        const Sample& s = samples_[size_t((sampleCount_ - i) % int(samples_.size()))];
        if (s.time < now - kSpeedWindow - 1e-9) break;
        oldest = &s;
    }
    if (!oldest || now <= oldest->time) return 0;
    return float((position_ - oldest->position) / (now - oldest->time));
}

void ScrollView::fling(float dt) {
    // Speed falls by the same share each second, whatever the frame rate; the distance is the
    // integral of that fall over the frame.
    float rate = std::log(deceleration_);
    float kept = std::exp(rate * dt);
    float next = position_ + velocity_ * (kept - 1) / rate;
    velocity_ *= kept;
    float most = maxScroll();
    if (next <= 0 || next >= most || std::abs(velocity_) < kRestSpeed) velocity_ = 0;
    moveTo(next);
}

void ScrollView::onUpdate() {
    if (dragPointer_ >= 0)
        remember(engine().time().realTime());
    else if (velocity_ != 0)
        fling(engine().time().unscaledDeltaTime());
    // The content may have grown or shrunk since the last frame (a filtered list), or the view
    // changed size; otherwise it already lies where it should.
    if (wanted() != placed_) moveTo(position_);
}

ScrollView::Placed ScrollView::wanted() const {
    GameObject* content = content_.get();
    return {std::clamp(position_, 0.0f, maxScroll()), content ? content->rect().size().y : 0,
            rect().size().y};
}

void ScrollView::place() {
    placed_ = wanted();
    if (GameObject* content = content_.get()) {
        RectTransform& r = content->rect();
        float height = r.size().y;
        r.setAnchors({0, 1}, {1, 1});
        r.setPivot({0.5f, 1});
        r.setSizeDelta({0, height});
        r.setAnchoredPosition({0, position_});
    }
    GameObject* bar = indicator_.get();
    if (!bar) return;
    float most = maxScroll();
    bar->setActive(most > 0);
    if (most <= 0) return;
    float view = rect().size().y;
    float length = std::max(kShortestIndicator, view * view / (view + most));
    RectTransform& r = bar->rect();
    r.setAnchors({1, 1}, {1, 1});
    r.setPivot({1, 1});
    r.setSizeDelta({r.sizeDelta().x, length});
    r.setAnchoredPosition({r.anchoredPosition().x, -(view - length) * position_ / most});
}

}  // namespace tr
