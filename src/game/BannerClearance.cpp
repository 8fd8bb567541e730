#include "game/BannerClearance.h"

#include "platform/ui/RectTransform.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/model/AdsModel.h"

namespace tap_race {
namespace {

// The networks' position codes that put the strip along the top edge.
bool AtTop(int position) {
    return position == 0 || position == 2 || position == 3;
}

}  // namespace

void BannerClearance::onUpdate() {
    InHouseSDK::SAdsManager* ads = InHouseSDK::SAdsManager::Instance();
    float inset = 0;
    if (ads && ads->BannerShown()) {
        bool top = ads->Data() && AtTop(ads->Data()->BannerPosition);
        inset = top ? -stripHeight : stripHeight;
    }
    if (inset == inset_) return;
    inset_ = inset;
    if (tr::GameObject* node = layer.get())
        node->rect().setOffsets({0, inset > 0 ? inset : 0}, {0, inset < 0 ? inset : 0});
}

void BannerClearance::Describe(tr::ComponentInfo<BannerClearance>& info) {
    info.field("layer", &BannerClearance::layer).field("stripHeight", &BannerClearance::stripHeight);
}

}  // namespace tap_race
