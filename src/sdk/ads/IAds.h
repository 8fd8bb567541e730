#pragma once
// The abstract ad-network adapter the mediation talks to: one component per network, on the
// mediation's object. Every operation is called on the main thread.

#include <string>

#include "platform/engine/Component.h"

namespace InHouseSDK {

class IAds : public tr::Component {
  public:
    // Takes the network's section of the configuration; may start the network's SDK.
    virtual void Init() = 0;
    // Starts loading what the network serves (each adapter decides which formats).
    virtual void RequestAds() = 0;
    virtual void RequestAdsBanner() = 0;
    virtual void RequestAdsIntersitial() = 0;
    virtual void RequestAdsRewardVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual bool IsLoadedBanner() = 0;
    virtual bool IsLoadedInterstitial() = 0;
    virtual bool IsLoadedRewardVideo() = 0;
    // The network key, as the configured orders and the analytics labels write it.
    virtual std::string GetAdsName() = 0;
};

}  // namespace InHouseSDK
