/*
 * Moves a node between two rectangles. Describe routes the designer's values into optional
 * overrides, Apply lays them over the remembered tall placement, and Place writes the result to
 * the node.
 */
#include "game/WideRect.h"

namespace tap_race {

void WideRect::Apply(bool wide) {
    tr::RectTransform& rect = gameObject().rect();
    // Only the first call reads the node; a later one could find the wide rectangle there and keep
    // it as the tall one.
    if (!tall_)
        tall_ = Placement{rect.anchorMin(), rect.anchorMax(), rect.offsetMin(), rect.offsetMax(),
                          rect.rotation()};
    if (!wide) return Place(*tall_);
    Placement p = *tall_;
    p.anchorMin = wide_.anchorMin.value_or(p.anchorMin);
    p.anchorMax = wide_.anchorMax.value_or(p.anchorMax);
    p.offsetMin = wide_.offsetMin.value_or(p.offsetMin);
    p.offsetMax = wide_.offsetMax.value_or(p.offsetMax);
    // An override of 0 still counts, so a zone turned by 180 when tall can stand at 0 when wide.
    p.rotation = wide_.rotation.value_or(p.rotation);
    Place(p);
}

void WideRect::Place(const Placement& p) {
    tr::RectTransform& rect = gameObject().rect();
    rect.setAnchors(p.anchorMin, p.anchorMax);
    rect.setOffsets(p.offsetMin, p.offsetMax);
    rect.setRotation(p.rotation);
}

void WideRect::Describe(tr::ComponentInfo<WideRect>& info) {
    info.property("anchorMin", &WideRect::setAnchorMin)
        .property("anchorMax", &WideRect::setAnchorMax)
        .property("offsetMin", &WideRect::setOffsetMin)
        .property("offsetMax", &WideRect::setOffsetMax)
        .property("rotation", &WideRect::setRotation);
}

}  // namespace tap_race
