#pragma once
// Ad mediation: picks, per format, the first network of the configured order that has an ad
// loaded (asking the ones it passes over to load), applies the interstitial chance and the pause
// after a full-screen ad, and records one analytics label per ad it hands to a network.

#include <functional>
#include <string>
#include <vector>

#include "foundation/singleton/SSingleton.h"
#include "platform/engine/Object.h"

namespace InHouseSDK {

struct AdsModel;
class IAds;
class AdsNetA;
class AdsNetB;

class SAdsManager : public SSingleton<SAdsManager> {
  public:
    using Action = std::function<void()>;

    // The code given with the last rewarded video handed to a network; read by reward listeners.
    std::string RewardCode;
    // Length of the interstitial pause, in seconds of game time.
    float TIME_WAIT_INTER = 30.0f;

    // All on until a configuration with an ad section has been applied.
    bool disableAds = true;
    bool disableBanner = true;
    bool disableIntersitial = true;
    bool disableRewareded = true;
    // The interstitial pause runs: interstitial requests are ignored.
    bool waitInterstitialAds = false;

    AdsModel* Data() const { return data; }
    AdsNetA* NetAAds() const;
    AdsNetB* NetBAds() const;
    bool AutoShowBanner() const { return autoShowBanner; }
    // Before the manager's first frame, to have no automatic banner.
    void SetAutoShowBanner(bool on) { autoShowBanner = on; }
    bool DisableAds() const { return disableAds; }
    bool DisableBanner() const { return disableBanner; }
    bool DisableIntersitial() const { return disableIntersitial; }
    bool DisableRewareded() const { return disableRewareded; }
    bool WaitInterstitialAds() const { return waitInterstitialAds; }

    // `force` skips the disable flags. With no banner loaded yet the wish is kept, and the first
    // banner that loads is shown.
    void ShowBanner(bool force);
    // Every adapter's banner, the first network's first; a kept wish is dropped, and the automatic
    // first banner no longer comes.
    void HideBanner();
    // A banner has been handed to a network and not hidden since.
    bool BannerShown() const { return bannerShown_; }
    // How far a full-screen layer must end short of the screen's edge so that nothing of it lies
    // under the banner strip `stripHeight` high: positive at the bottom, negative when the
    // configured position is along the top, 0 while no banner shows.
    float BannerInset(float stripHeight) const;
    // A banner shows or is on its way: the automatic first banner has not come yet and nothing
    // turned it away, or a wish waits for a banner to load.
    bool BannerExpected() const;
    // BannerInset, also while a banner is expected: a layer placed by it stands where it stays
    // when the banner arrives, instead of jumping under a finger.
    float ReservedBannerInset(float stripHeight) const;
    // With `isFrequency`, only with the configured chance.
    void ShowInterstitial(bool isFrequency);
    void ShowRewardVideo(const std::string& code);
    bool IsReadyRewarded();
    // The pause and the chance are not considered.
    bool IsReadyIntersitital();
    bool IsReadyBanner();

    // The adapter for a network key (trimmed, lower-cased), or none.
    IAds* GetAdsByName(const std::string& name) const;
    IAds* GetAdsByArray(const std::vector<std::string>& arr) const;
    IAds* GetAdsBanner(const std::vector<std::string>& arr) const;
    // Both ask every adapter they pass over to load that format.
    IAds* GetAdsInterstitial(const std::vector<std::string>& arr) const;
    IAds* GetAdsRewardVideo(const std::vector<std::string>& arr) const;
    void OnRequestAds();

  protected:
    void OnInited() override;
    void onStart() override;
    void onUpdate() override;

  private:
    // Queued: takes effect at the next drain of the framework's main-thread queue.
    void StartInterstitialPause();
    bool TryShowBanner();
    // The inset for the configured edge, banner or not.
    float StripInset(float stripHeight) const;
    void Record(const char* prefix, IAds& ads);
    const std::vector<std::string>* Order(const std::vector<std::string> AdsModel::*order) const;

    AdsModel* data = nullptr;
    tr::Handle<AdsNetA> netAAds;
    tr::Handle<AdsNetB> netBAds;
    tr::Handle<IAds> myBanner;
    tr::Handle<IAds> myInterstitial;
    tr::Handle<IAds> myRewarded;
    bool autoShowBanner = true;
    bool bannerWanted_ = false, bannerForced_ = false, bannerShown_ = false, bannerHidden_ = false;
    bool autoBannerPending_ = false;  // the automatic first banner's delay runs
    unsigned pauseSerial_ = 0;  // only the latest pause may end it
};

}  // namespace InHouseSDK
