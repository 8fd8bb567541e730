/*
 * Clamps opacity, tests touches, and works out the colour and transform a graphic draws with.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace tr {

void Graphic::setAlpha(float alpha) {
    // The comparison is false for NaN too, so NaN becomes 0.
    color_.a = alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f;
}

bool Graphic::hitTest(Vec2 world) const {
    // Without an inverse, as at zero scale, nothing is hit.
    auto inverse = rect().localToWorld().inverse();
    return inverse && rect().localRect().contains(inverse->apply(world));
}

Color Graphic::drawColor(float groupAlpha) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * groupAlpha};
}

Affine Graphic::localToScreen(const UiDrawContext& context) const {
    return context.worldToScreen() * rect().localToWorld();
}

}  // namespace tr
