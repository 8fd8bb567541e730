/*
 * Finds what the enabled masks on a node's ancestors leave of its world box, by cutting that box
 * with each mask's box in turn.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace tr {

namespace {

Rect overlap(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    // The clamp below keeps boxes that do not meet from giving a negative size: spans 0 to 10 and
    // 20 to 30 give x 20, width 0.
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

bool RectMask::clips(const GameObject& node) {
    for (auto& c : node.components())
        if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->enabled()) return true;
    return false;
}

Rect RectMask::visibleBox(const GameObject& node) {
    Rect box = node.rect().worldBounds();
    for (const GameObject* o = node.parent(); o; o = o->parent())
        if (clips(*o)) box = overlap(box, o->rect().worldBounds());
    return box;
}

bool RectMask::hidesAll(const GameObject& node) {
    Rect box = node.rect().worldBounds();
    // The cut box of a node without area is empty even in plain view, so only a node with area can
    // be judged by it.
    if (box.w > 0 && box.h > 0) {
        Rect visible = visibleBox(node);
        return visible.w <= 0 || visible.h <= 0;
    }
    // A node without area is where its corner is.
    for (const GameObject* o = node.parent(); o; o = o->parent())
        if (clips(*o) && !o->rect().worldBounds().contains({box.x, box.y})) return true;
    return false;
}

}  // namespace tr
