/*
 * On start, looks up the outermost enabled canvas and its scaler, then gives the node's rectangle
 * the smallest size that has the reference resolution's aspect ratio and still covers the canvas
 * plus `offset`. The rectangle is centred on its parent's middle first.
 */
#include "foundation/layout/FullScreenImage.h"

#include <cmath>

#include "foundation/layout/RectTransformExtentions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace InHouseSDK {
namespace {

// Also false for NaN, which fails the comparison; the divisions in onStart rely on this.
bool positive(float v) {
    return v > 0 && std::isfinite(v);
}

// The outermost enabled canvas at or above `node`.
tr::Canvas* rootCanvasOf(tr::GameObject& node) {
    tr::Canvas* canvas = nullptr;
    // Each enabled canvas met on the way up replaces the last, so the one nearest the root wins.
    for (tr::GameObject* o = &node; o; o = o->parent())
        if (auto* c = o->getComponent<tr::Canvas>(); c && c->isActiveAndEnabled()) canvas = c;
    return canvas;
}

}  // namespace

void FullScreenImage::Describe(tr::ComponentInfo<FullScreenImage>& info) {
    info.field("offset", &FullScreenImage::offset);
}

void FullScreenImage::onStart() {
    // Every check comes before the rectangle is touched: without a usable canvas it stays as designed.
    tr::Canvas* canvas = rootCanvasOf(gameObject());
    if (!canvas) return;
    auto* scaler = canvas->getComponent<tr::CanvasScaler>();
    if (!scaler) return;
    tr::Vec2 reference = scaler->referenceResolution();
    tr::Vec2 canvasSize = canvas->rect().size();
    // The offset is the total per axis: 70 leaves 35 units on each side of a centred picture.
    float wide = canvasSize.x + offset, high = canvasSize.y + offset;
    if (!positive(reference.x) || !positive(reference.y) || !positive(canvasSize.x) ||
        !positive(canvasSize.y) || !positive(wide) || !positive(high))
        return;

    tr::RectTransform& r = rect();
    RectTransformExtentions::SetAnchor(r, AnchorPresets::MiddleCenter, 0, 0);
    r.setPivot({0.5f, 0.5f});
    tr::Vec2 size;
    // Fits the reference's longer side first, then scales both up if the other falls short.
    // Reference 1920x1080 on a 1920x1200 canvas with offset 70 must cover 1990x1270: the width
    // gives 1990x1119.4, too low, so it becomes about 2257.8x1270.
    if (reference.x > reference.y) {
        size = {wide, wide * reference.y / reference.x};
        if (size.y < high) size = {size.x * high / size.y, high};
    } else {
        size = {high * reference.x / reference.y, high};
        if (size.x < wide) size = {wide, size.y * wide / size.x};
    }
    r.setSize(size);
}

}  // namespace InHouseSDK
