/*
 * Fits canvases to the screen and lists the root ones in draw order. A layout first settles the
 * scale factor, then derives size, scale and position from it. A nested canvas without an active
 * scaler copies the factor stored in the outer one, so the outer canvas has to be laid out first.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace tr {

void Canvas::onEnable() {
    updateLayout(engine().screenSize());
}

void Canvas::updateLayout(Vec2 screen) {
    // Without a scaler of its own, a nested canvas keeps the units of the canvas above it.
    auto* scaler = getComponent<CanvasScaler>();
    if (scaler && scaler->isActiveAndEnabled())
        scaleFactor_ = scaler->scaleFor(screen);
    else if (Canvas* outer = enclosingCanvas())
        scaleFactor_ = outer->scaleFactor_;
    else
        scaleFactor_ = 1;
    RectTransform& r = rect();
    r.setAnchors({0, 0}, {0, 0});
    r.setPivot({0, 0});
    r.setRotation(0);
    float parentScale = 1;
    Vec2 origin{};
    if (GameObject* parent = gameObject().parent()) {
        Affine toWorld = parent->rect().localToWorld();
        // The root of the determinant is the parent's uniform scale; the absolute value allows for
        // mirroring.
        parentScale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
        // Finds the point in the parent's space that lands on world (0, 0).
        if (auto inverse = toWorld.inverse()) origin = inverse->apply({0, 0});
        // A parent collapsed to zero would otherwise cause a division by zero below.
        if (!(parentScale > 0)) parentScale = 1;
    }
    // At factor 2, 1000 pixels become 500 units; under a parent scaled by 0.5 the local scale is
    // 4, which gives 1000 pixels again.
    r.setSizeDelta(screen * (1.0f / scaleFactor_));
    r.setLocalScale(scaleFactor_ / parentScale);
    Vec3 at = r.localPosition();
    r.setLocalPosition({origin.x, origin.y, at.z});
}

Canvas* Canvas::enclosingCanvas() const {
    // Starts at the parent, so a canvas never encloses itself.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Canvas*> Canvas::drawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    drawOrder(scene, out);
    return out;
}

void Canvas::drawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    scene.forEachObject(
        [&](GameObject& o) {
            if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas())
                out.push_back(c);
            return true;
        },
        false);
    // Insertion sort: stable, in place, and a scene has a handful of canvases.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortOrder_ < out[j - 1]->sortOrder_; --j)
            std::swap(out[j], out[j - 1]);
}

}  // namespace tr
