#include "sdk/ads/SAdsManager.h"

#include "platform/engine/Log.h"

namespace InHouseSDK {

void SAdsManager::ShowInterstitial(bool) {
    if (disableAds || disableIntersitial || waitInterstitialAds) return;
    // Reached only once a configuration switches advertising on, which needs the adapters.
    tr::Log::info("SAdsManager.ShowInterstitial: no ad network adapter in this build");
}

}  // namespace InHouseSDK
