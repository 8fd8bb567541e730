#pragma once
// The adapter of ad network A (key "neta"): keeps at most one banner, interstitial and rewarded
// video of the network, loads them again after use, and turns the network's events into events
// on the framework's bus, published on the main thread through the network's executor.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/services/AdNetworkA.h"
#include "sdk/ads/IAds.h"

namespace tr {
class Engine;
}

namespace InHouseSDK {

struct AdsNetAModel;

class AdsNetA : public IAds {
  public:
    // The ids test mode puts into the configuration record.
    static constexpr const char* TEST_BANNER_ID = "neta-test/banner";
    static constexpr const char* TEST_INTERSTITIAL_ID = "neta-test/interstitial";
    static constexpr const char* TEST_REWARDED_ID = "neta-test/rewarded";
    static constexpr const char* TEST_APP_ID = "neta-test~app";
    static constexpr const char* TEST_KEYWORD = "neta-test";

    // Designer data.
    bool isTest = false;
    std::string testDeviceId = "SIM-DEVICE-0001";

    static void Describe(tr::ComponentInfo<AdsNetA>& info);

    AdsNetAModel* Data() const { return data; }
    tr::AdBannerA* BannerView() const { return bannerView.get(); }
    tr::AdInterstitialA* Interstitial() const { return interstitialAd.get(); }
    tr::AdRewardedA* RewardVideo() const { return rewardedAd.get(); }
    tr::AdNetworkA* Sdk() const { return sdk_.get(); }
    bool IsRewarded() const { return isRewarded; }

    void Init() override;
    void RequestAds() override;
    void RequestAdsBanner() override;
    void RequestAdsIntersitial() override;
    void RequestAdsRewardVideo() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    bool IsLoadedBanner() override;
    bool IsLoadedInterstitial() override;
    bool IsLoadedRewardVideo() override;
    std::string GetAdsName() override;
    tr::AdRequestA createAdRequest() const;

  protected:
    void onDestroy() override;

  private:
    // The network the engine's composition root chose (tr::AdNetworks), made at first use; none
    // (logged once) when it chose none.
    tr::AdNetworkA* sdk();
    // Any thread: runs `action` on the main thread while this adapter lives.
    void OnMain(std::function<void()> action);

    AdsNetAModel* data = nullptr;
    std::atomic<bool> isRewarded{false};
    std::atomic<bool> loadedBanner{false};
    bool reportedNoNetwork = false;
    std::unique_ptr<tr::AdNetworkA> sdk_;  // before the ad objects: they go first
    std::unique_ptr<tr::AdBannerA> bannerView;
    std::unique_ptr<tr::AdInterstitialA> interstitialAd;
    std::unique_ptr<tr::AdRewardedA> rewardedAd;
};

}  // namespace InHouseSDK
