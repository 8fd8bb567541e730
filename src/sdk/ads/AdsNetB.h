#pragma once
// The adapter of ad network B (key "netb"): starts the network at Init, loads interstitials and
// rewarded videos on request, and turns the network's show callbacks into events on the
// framework's bus, published through the framework manager's main-thread queue.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdNetworkB.h"
#include "sdk/ads/IAds.h"

namespace tr {
class Engine;
}

namespace InHouseSDK {

struct AdsNetBModel;

class AdsNetB : public IAds, public tr::InitListenerB, public tr::LoadListenerB, public tr::ShowListenerB {
  public:
    AdsNetBModel* Data() const { return data; }
    tr::AdNetworkB* Sdk() const { return sdk_.get(); }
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

    // The network's callbacks; any thread.
    void OnSdkInitComplete() override;
    void OnSdkInitFailed(tr::InitErrorB error, const std::string& message) override;
    void OnPlacementLoaded(const std::string& placementId) override;
    void OnPlacementLoadFailed(const std::string& placementId, tr::LoadErrorB error,
                               const std::string& message) override;
    void OnPlacementShowFailed(const std::string& placementId, tr::ShowErrorB error,
                               const std::string& message) override;
    void OnPlacementShowStart(const std::string& placementId) override;
    void OnPlacementShowClick(const std::string& placementId) override;
    void OnPlacementShowComplete(const std::string& placementId, tr::ShowCompletionB state) override;
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

  protected:
    void onDestroy() override;

  private:
    bool Initialised() const;
    // Any thread: runs `action` on the main thread while this adapter lives.
    void OnMain(std::function<void()> action);

    AdsNetBModel* data = nullptr;
    // Copies of the ids made at Init, for the callbacks on other threads.
    std::string bannerId_, interstitialId_, rewardedId_;
    std::atomic<bool> isRewarded{false};
    std::atomic<bool> isInterstitialLoaded{false};
    std::atomic<bool> isRewardedLoaded{false};
    std::atomic<bool> isBannerLoaded{false};
    std::unique_ptr<tr::AdNetworkB> sdk_;
};

}  // namespace InHouseSDK
