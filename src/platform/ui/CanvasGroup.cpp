#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace tr {

void CanvasGroup::setAlpha(float alpha) {
    alpha_ = alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f;
}  // NaN reads as 0

// Both walk the component lists directly: controls ask every frame, so nothing is allocated.
float CanvasGroup::groupAlpha(const GameObject& node) {
    float alpha = 1;
    for (const GameObject* o = &node; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha_;
    return alpha;
}

bool CanvasGroup::groupsAllowInteraction(const GameObject& node) {
    for (const GameObject* o = &node; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable_)
                return false;
    return true;
}

}  // namespace tr
