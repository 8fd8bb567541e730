#include "platform/services/GamesPanelBannerGap.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace tr {
namespace {

// Half the height of a shown strip along the bottom (positive) or the top (negative) edge.
float StripShift(const Scene& scene) {
    GameObject* banner = scene.findByName("SIM_AD_BANNER");
    if (!banner || !banner->activeInHierarchy()) return 0;
    GameObject* strip = banner->find("Strip");
    if (!strip || !strip->activeInHierarchy()) return 0;
    const RectTransform& r = strip->rect();
    float half = r.size().y / 2;
    if (r.anchorMin().y == 0 && r.anchorMax().y == 0) return half;
    if (r.anchorMin().y == 1 && r.anchorMax().y == 1) return -half;
    return 0;  // a strip across the middle leaves no edge to move away from
}

}  // namespace

void GamesPanelBannerGap::onCreate() {
    hook_ = engine().addPhaseHook(Engine::Phase::LateUpdate, [this] {
        if (isActiveAndEnabled()) followBanner();
    });
    followBanner();
}

void GamesPanelBannerGap::onDestroy() {
    if (hook_ >= 0) engine().removePhaseHook(hook_);
    hook_ = -1;
}

void GamesPanelBannerGap::followBanner() {
    float shift = StripShift(engine().scene());
    if (shift == shift_) return;
    shift_ = shift;
    gameObject().rect().setAnchoredPosition({0, shift});
}

}  // namespace tr
