#include "game/BannerClearance.h"

#include "platform/ui/RectTransform.h"
#include "sdk/ads/SAdsManager.h"

namespace tap_race {

void BannerClearance::onUpdate() {
    InHouseSDK::SAdsManager* ads = InHouseSDK::SAdsManager::Instance();
    float inset = ads ? ads->BannerInset(stripHeight) : 0;
    if (inset == inset_) return;
    inset_ = inset;
    if (tr::GameObject* node = layer.get())
        node->rect().setOffsets({0, inset > 0 ? inset : 0}, {0, inset < 0 ? inset : 0});
}

void BannerClearance::Describe(tr::ComponentInfo<BannerClearance>& info) {
    info.field("layer", &BannerClearance::layer).field("stripHeight", &BannerClearance::stripHeight);
}

}  // namespace tap_race
