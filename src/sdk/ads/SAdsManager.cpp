/*
 * Chooses which network serves each ad format and keeps the state of banners and full-screen ads.
 * OnInited reads the configuration, derives the disable flags and starts the enabled adapters;
 * before that the flags block everything but a forced banner. A show first tries the adapter
 * remembered for its format and walks the configured order only when that one has nothing loaded.
 * A banner wish that cannot be met is retried each frame. Full-screen ads are not retried, and
 * showing one starts the pause that holds back interstitials.
 */
#include "sdk/ads/SAdsManager.h"

#include <algorithm>
#include <cctype>

#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Engine.h"
#include "sdk/ads/AdsNetA.h"
#include "sdk/ads/AdsNetB.h"
#include "sdk/ads/IAds.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SManager.h"
#include "sdk/core/STrim.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK {

namespace {

// A null adapter counts as not loaded, so an empty handle can be passed straight in.
bool Loaded(IAds* ads, bool (IAds::*query)()) {
    return ads && (ads->*query)();
}

}  // namespace

AdsNetA* SAdsManager::NetAAds() const {
    return netAAds.get();
}

AdsNetB* SAdsManager::NetBAds() const {
    return netBAds.get();
}

void SAdsManager::OnInited() {
    SManager* sdk = SManager::Instance();
    SDataModel* config = sdk ? sdk->Data() : nullptr;
    if (!config) return;  // advertising stays off
    data = &config->AdsModel;
    // Only the value 1 turns advertising on. A format with an empty order has no network to come
    // from, so it is disabled too.
    disableAds = data->IsOn != 1;
    disableBanner = data->BannerOrder.empty();
    disableIntersitial = data->InterstitialOrder.empty();
    disableRewareded = data->RewardVideoOrder.empty();
    waitInterstitialAds = false;

    // Created and started even with advertising off; only the requests depend on it.
    if (data->NetA.IsOn == 1) {
        // Reuses an adapter already on the object, so running this again does not add a second
        // one.
        AdsNetA* ads = getComponent<AdsNetA>();
        if (!ads) ads = &gameObject().addComponent<AdsNetA>();
        netAAds = ads;
        ads->Init();
    }
    if (data->NetB.IsOn == 1) {
        AdsNetB* ads = getComponent<AdsNetB>();
        if (!ads) ads = &gameObject().addComponent<AdsNetB>();
        netBAds = ads;
        ads->Init();
    }
    OnRequestAds();
}

void SAdsManager::onStart() {
    if (!autoShowBanner) return;
    // Lets BannerExpected reserve room for the banner during the two seconds before it is tried.
    autoBannerPending_ = true;
    DelayToHandle(2.0f, [this] {
        // Cleared first: from here the banner counts as expected only if ShowBanner records a
        // wish, which it does not do when banners are disabled.
        autoBannerPending_ = false;
        // The host hid the banner before it came (a match under way).
        if (!bannerHidden_) ShowBanner(false);
    });
}

// Adapters do not tell the manager when a banner has loaded, so a waiting wish is polled here
// until TryShowBanner succeeds.
void SAdsManager::onUpdate() {
    if (bannerWanted_ && !bannerShown_) TryShowBanner();
}

void SAdsManager::OnRequestAds() {
    if (disableAds) return;
    if (AdsNetA* a = netAAds.get()) a->RequestAds();
    if (AdsNetB* b = netBAds.get()) b->RequestAds();
}

// " NetA " becomes "neta" and finds network A. An unknown key, or a network that was not switched
// on, gives null, which callers skip. The unsigned char parameter is needed because std::tolower
// is undefined for negative values.
IAds* SAdsManager::GetAdsByName(const std::string& name) const {
    std::string key = STrim(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (key == SConstant::ADS_NETWORK_A) return netAAds.get();
    if (key == SConstant::ADS_NETWORK_B) return netBAds.get();
    return nullptr;
}

// Takes the first adapter that exists, whether or not it has an ad loaded.
IAds* SAdsManager::GetAdsByArray(const std::vector<std::string>& arr) const {
    for (const std::string& key : arr)
        if (IAds* ads = GetAdsByName(key)) return ads;
    return nullptr;
}

// Does not ask for loads, unlike the two searches below. TryShowBanner calls this every frame
// while a wish waits, so a request here would be repeated each frame.
IAds* SAdsManager::GetAdsBanner(const std::vector<std::string>& arr) const {
    for (const std::string& key : arr)
        if (IAds* ads = GetAdsByName(key); ads && ads->IsLoadedBanner()) return ads;
    return nullptr;
}

// With the order neta, netb and only netb loaded, neta is asked to load and netb is returned.
// Networks after the first loaded one are left alone. If none is loaded, each has been asked and
// the result is null.
IAds* SAdsManager::GetAdsInterstitial(const std::vector<std::string>& arr) const {
    for (const std::string& key : arr) {
        IAds* ads = GetAdsByName(key);
        if (!ads) continue;
        if (ads->IsLoadedInterstitial()) return ads;
        ads->RequestAdsIntersitial();
    }
    return nullptr;
}

IAds* SAdsManager::GetAdsRewardVideo(const std::vector<std::string>& arr) const {
    for (const std::string& key : arr) {
        IAds* ads = GetAdsByName(key);
        if (!ads) continue;
        if (ads->IsLoadedRewardVideo()) return ads;
        ads->RequestAdsRewardVideo();
    }
    return nullptr;
}

// The shared empty list stands in before a configuration is applied, so a forced banner then finds
// no network instead of reading through null.
const std::vector<std::string>* SAdsManager::Order(const std::vector<std::string> AdsModel::*order) const {
    static const std::vector<std::string> none;
    return data ? &(data->*order) : &none;
}

// The label is prefix plus network key: "ads_ba_" with "netb" gives "ads_ba_netb".
void SAdsManager::Record(const char* prefix, IAds& ads) {
    if (SListenerManager* bus = SListenerManager::Instance())
        bus->Broadcast(SListenType::ANALYTIS_RECORD, Payload(std::string(prefix) + ads.GetAdsName()));
}

// A refused call returns before touching the wish, so an earlier one stays. `force` is stored
// because the retries in onUpdate need it as well.
void SAdsManager::ShowBanner(bool force) {
    if (!force && (disableAds || disableBanner)) return;
    bannerWanted_ = true;
    bannerForced_ = force;
    bannerHidden_ = false;
    TryShowBanner();
}

bool SAdsManager::TryShowBanner() {
    // Checked again on each try, because the flags may have changed while the wish waited.
    if (!bannerForced_ && (disableAds || disableBanner)) return false;
    if (!Loaded(myBanner.get(), &IAds::IsLoadedBanner))
        myBanner = GetAdsBanner(*Order(&AdsModel::BannerOrder));
    IAds* ads = myBanner.get();
    if (!ads) return false;
    ads->ShowBanner();
    Record("ads_ba_", *ads);
    // Stops the polling in onUpdate. The wish itself stays set until HideBanner.
    bannerShown_ = true;
    return true;
}

float SAdsManager::BannerInset(float stripHeight) const {
    return bannerShown_ ? StripInset(stripHeight) : 0;
}

bool SAdsManager::BannerExpected() const {
    if (bannerShown_ || bannerWanted_) return true;
    return autoBannerPending_ && !bannerHidden_ && !disableAds && !disableBanner;
}

float SAdsManager::ReservedBannerInset(float stripHeight) const {
    return BannerExpected() ? StripInset(stripHeight) : 0;
}

// For a strip 100 high, position 0 gives -100 and position 1 gives 100. Without a configuration
// the code is -1, which counts as the bottom.
float SAdsManager::StripInset(float stripHeight) const {
    // The networks' position codes that put the strip along the top edge.
    int position = data ? data->BannerPosition : -1;
    bool top = position == 0 || position == 2 || position == 3;
    return top ? -stripHeight : stripHeight;
}

void SAdsManager::HideBanner() {
    bannerWanted_ = false;
    bannerShown_ = false;
    // Keeps the automatic first banner away if its delay is still running. A later ShowBanner
    // clears it.
    bannerHidden_ = true;
    if (AdsNetA* a = netAAds.get()) a->HideBanner();
    if (AdsNetB* b = netBAds.get()) b->HideBanner();
}

void SAdsManager::ShowInterstitial(bool isFrequency) {
    if (disableAds || disableIntersitial || waitInterstitialAds || !data) return;
    if (isFrequency) {
        int r = engine().random().range(0, 100);  // 0 to 99
        // A draw above the frequency shows nothing. A frequency of 100 lets every draw through, a
        // negative one none.
        if (r > data->InterstitialFrequency) return;
    }
    if (!Loaded(myInterstitial.get(), &IAds::IsLoadedInterstitial))
        myInterstitial = GetAdsInterstitial(data->InterstitialOrder);
    IAds* ads = myInterstitial.get();
    if (!ads) return;
    // Asked again because a network callback on another thread can clear the loaded flag after the
    // check above.
    if (!ads->IsLoadedInterstitial()) {
        ads->RequestAds();
        return;
    }
    ads->ShowInterstitial();
    Record("ads_in_", *ads);
    StartInterstitialPause();
}

void SAdsManager::ShowRewardVideo(const std::string& code) {
    if (disableAds || disableRewareded || !data) return;
    if (!Loaded(myRewarded.get(), &IAds::IsLoadedRewardVideo))
        myRewarded = GetAdsRewardVideo(data->RewardVideoOrder);
    IAds* ads = myRewarded.get();
    if (!ads) return;
    if (!ads->IsLoadedRewardVideo()) {
        ads->RequestAds();
        return;
    }
    // Set before the video is handed over, so reward listeners find the code of this video. A call
    // that returned earlier leaves the previous code in place.
    RewardCode = code;
    ads->ShowRewardVideo();
    Record("ads_rw_", *ads);
    // A rewarded video holds back interstitials too.
    StartInterstitialPause();
}

void SAdsManager::StartInterstitialPause() {
    tr::Handle<SAdsManager> self(this);
    SManager::RunOnMainThread([self] {
        SAdsManager* manager = self.get();
        if (!manager) return;
        manager->waitInterstitialAds = true;
        // With the default 30 seconds, an interstitial at 0 s takes serial 1 and a video at 20 s
        // takes serial 2. The timer ending at 30 s sees that 1 is no longer current and does
        // nothing; the pause ends at 50 s.
        unsigned serial = ++manager->pauseSerial_;
        manager->DelayToHandle(manager->TIME_WAIT_INTER, [manager, serial] {
            // A later full-screen ad has started a pause of its own.
            if (serial == manager->pauseSerial_) manager->waitInterstitialAds = false;
        });
    });
}

// More than a query: when the remembered adapter has nothing loaded, the search asks the networks
// it passes over to load. Calling it ahead of time therefore also prepares a video.
bool SAdsManager::IsReadyRewarded() {
    if (disableAds || disableRewareded || !data) return false;
    if (!Loaded(myRewarded.get(), &IAds::IsLoadedRewardVideo))
        myRewarded = GetAdsRewardVideo(data->RewardVideoOrder);
    return Loaded(myRewarded.get(), &IAds::IsLoadedRewardVideo);
}

// Starts loads in the same way as IsReadyRewarded. A true result does not promise that
// ShowInterstitial will show one, as the pause or the chance may still refuse.
bool SAdsManager::IsReadyIntersitital() {
    if (disableAds || disableIntersitial || !data) return false;
    if (!Loaded(myInterstitial.get(), &IAds::IsLoadedInterstitial))
        myInterstitial = GetAdsInterstitial(data->InterstitialOrder);
    return Loaded(myInterstitial.get(), &IAds::IsLoadedInterstitial);
}

bool SAdsManager::IsReadyBanner() {
    if (disableAds || disableBanner || !data) return false;
    if (!myBanner) myBanner = GetAdsBanner(data->BannerOrder);
    return Loaded(myBanner.get(), &IAds::IsLoadedBanner);
}

}  // namespace InHouseSDK
