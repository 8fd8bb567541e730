/*
 * Compares the reserved banner inset with the last one in each late update and, when it differs,
 * moves the layer's edge and places the backdrop again. The sign of inset_ carries the side
 * through every step, and the hook id is kept so that onDestroy can remove the callback, which
 * captures this.
 */
#include "game/BannerClearance.h"

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/SAdsManager.h"

namespace tap_race {

void BannerClearance::onCreate() {
    hook_ = engine().addPhaseHook(tr::Engine::Phase::LateUpdate, [this] {
        if (isActiveAndEnabled()) followBanner();
    });
}

void BannerClearance::onDestroy() {
    if (hook_ >= 0) engine().removePhaseHook(hook_);
    hook_ = -1;
}

void BannerClearance::followBanner() {
    InHouseSDK::SAdsManager* ads = InHouseSDK::SAdsManager::Instance();
    float inset = ads ? ads->ReservedBannerInset(stripHeight) : 0;
    if (inset != inset_) {
        inset_ = inset;
        // An inset of 150 lifts the lower edge by 150; -150 brings the upper edge down by as much.
        if (tr::GameObject* node = layer.get())
            node->rect().setOffsets({0, inset > 0 ? inset : 0}, {0, inset < 0 ? inset : 0});
        PlaceBackdrop();
    }
    ColourBackdrop();
}

// The strip's place changes only with the banner; its colour follows the popups every frame.
void BannerClearance::PlaceBackdrop() {
    tr::Image* picture = backdrop.get();
    if (!picture) return;
    tr::RectTransform& r = picture->gameObject().rect();
    // Anchor and pivot share this value, so the strip grows inwards from its own screen edge.
    float along = inset_ > 0 ? 0.0f : 1.0f;
    r.setAnchors({0, along}, {1, along});
    r.setPivot({0.5f, along});
    r.setSizeDelta({0, inset_ > 0 ? inset_ : -inset_});
    r.setAnchoredPosition({0, 0});
}

void BannerClearance::ColourBackdrop() {
    tr::Image* picture = backdrop.get();
    if (!picture) return;
    tr::Color colour = inset_ != 0 ? topPopupBackground() : tr::Color{0, 0, 0, 0};
    // Switched off when there is nothing to show, so an invisible strip takes no taps.
    picture->gameObject().setActive(colour.a > 0);
    if (colour.a > 0) picture->setColor(colour);
}

// Later children are drawn over earlier ones, so the walk starts at the end and the first visible
// background wins. Its alpha is scaled by the group's fade: 0.8 at half fade gives 0.4, so the
// strip dims in step with the popup.
tr::Color BannerClearance::topPopupBackground() const {
    tr::GameObject* holder = layer.get();
    if (!holder) return {0, 0, 0, 0};
    // By index: a list of the children would be a heap allocation every frame.
    for (int i = holder->childCount() - 1; i >= 0; --i) {
        tr::GameObject* popup = holder->child(i);
        if (!popup->activeInHierarchy()) continue;
        float fade = tr::CanvasGroup::groupAlpha(*popup);
        auto* background = popup->getComponent<tr::Image>();
        if (fade <= 0 || !background) continue;
        tr::Color c = background->color();
        c.a *= fade;
        if (c.a > 0) return c;
    }
    return {0, 0, 0, 0};
}

void BannerClearance::Describe(tr::ComponentInfo<BannerClearance>& info) {
    info.field("layer", &BannerClearance::layer)
        .field("stripHeight", &BannerClearance::stripHeight)
        .field("backdrop", &BannerClearance::backdrop);
}

}  // namespace tap_race
