/*
 * Sets the piece's height and divides it between two faces through their anchors: the upright face
 * takes all of it, or the lower half with the turned copy above.
 */
#include "game/TwoSided.h"

namespace tap_race {
namespace {

void Fill(tr::GameObject* node, float fromY, float toY, float rotation) {
    if (!node) return;
    tr::RectTransform& rect = node->rect();
    rect.setAnchors({0, fromY}, {1, toY});
    rect.setOffsets({0, 0}, {0, 0});
    rect.setRotation(rotation);
}

}  // namespace

void TwoSided::SetTwoSided(bool on) {
    twoSided_ = on;
    tr::RectTransform& rect = gameObject().rect();
    // Read once, before the first resize, so switching back restores the template's height however
    // often the mode changes.
    if (!oneSidedHeight_) oneSidedHeight_ = rect.sizeDelta().y;
    float height = on && twoSidedHeight > 0 ? twoSidedHeight : *oneSidedHeight_;
    rect.setSizeDelta({rect.sizeDelta().x, height});
    Fill(upright.get(), 0, on ? 0.5f : 1, 0);
    if (tr::GameObject* copy = turned.get()) {
        copy->setActive(on);
        Fill(copy, 0.5f, 1, 180);
    }
}

void TwoSided::Describe(tr::ComponentInfo<TwoSided>& info) {
    info.field("upright", &TwoSided::upright)
        .field("turned", &TwoSided::turned)
        .field("twoSidedHeight", &TwoSided::twoSidedHeight);
}

}  // namespace tap_race
