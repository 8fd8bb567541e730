#include "foundation/layout/StackLayout.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace InHouseSDK {
namespace {

// A child's length along the axis, scale included.
float extentOf(const tr::RectTransform& r, bool horizontal) {
    return horizontal ? r.size().x * r.localScale().x : r.size().y * r.localScale().y;
}

}  // namespace

void StackLayout::stack(tr::GameObject& holder, StackAxis axis, float spacing) {
    const bool horizontal = axis == StackAxis::Horizontal;
    std::vector<tr::GameObject*> shown;
    float total = 0;
    for (tr::GameObject* child : holder.children())
        if (child->activeSelf()) {
            shown.push_back(child);
            total += extentOf(child->rect(), horizontal);
        }
    if (shown.empty()) return;
    total += spacing * float(shown.size() - 1);
    // Rows read top down, and y grows upwards: the vertical stack walks towards negative y.
    const float direction = horizontal ? 1.0f : -1.0f;
    float edge = -direction * total / 2;
    for (tr::GameObject* child : shown) {
        tr::RectTransform& r = child->rect();
        float extent = extentOf(r, horizontal);
        // The pivot's distance from the edge the walk meets first.
        float lead = horizontal ? extent * r.pivot().x : extent * (1 - r.pivot().y);
        float at = edge + direction * lead;
        tr::Vec3 p = r.localPosition();
        r.setLocalPosition(horizontal ? tr::Vec3{at, p.y, p.z} : tr::Vec3{p.x, at, p.z});
        edge += direction * (extent + spacing);
    }
}

}  // namespace InHouseSDK
