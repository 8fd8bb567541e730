#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {
constexpr float kShortestIndicator = 48;  // canvas units, so the bar stays findable on a long list
}

void ScrollView::setContent(GameObject* node) {
    content_ = node;
    position_ = 0;
    place();
}

float ScrollView::maxScroll() const {
    GameObject* content = content_.get();
    if (!content) return 0;
    return std::max(0.0f, content->rect().size().y - rect().size().y);
}

void ScrollView::setScrollPosition(float units) {
    position_ = std::clamp(units, 0.0f, maxScroll());
    place();
}

float ScrollView::unitsPerPixel() const {
    Affine toWorld = rect().localToWorld();
    Vec2 up = toWorld.apply({0, 1}) - toWorld.apply({0, 0});
    float pixels = std::hypot(up.x, up.y);
    return pixels > 0 ? 1 / pixels : 1;
}

void ScrollView::onDrag(const PointerEvent& e) {
    // The content follows the finger: dragging up shows what lies further down.
    setScrollPosition(position_ + e.delta.y * unitsPerPixel());
}

void ScrollView::onScroll(const PointerEvent& e) {
    setScrollPosition(position_ - e.scroll.y * wheelStep_);
}

void ScrollView::onUpdate() {
    // The content may have grown or shrunk since the last frame (a filtered list).
    setScrollPosition(position_);
}

void ScrollView::place() {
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
