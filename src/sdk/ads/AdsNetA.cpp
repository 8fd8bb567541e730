/*
 * Loads and shows banner, interstitial and rewarded ads of one network on behalf of the mediation.
 * Init binds the ad IDs from the shared config, then RequestAds starts the network and requests
 * the formats that have an ID. Network events are passed through OnMain to the main thread, where
 * they are logged or published as ADS_ events. Interstitial and rewarded ads request their own
 * successor after closing or failing to show, so a request method is also the tail of its own
 * event handlers.
 */
#include "sdk/ads/AdsNetA.h"

#include "foundation/log/SLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AdNetworks.h"
#include "sdk/ads/PublishAdEvent.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SManager.h"
#include "sdk/core/STrim.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK {

namespace {

SAdsManager* Mediation() {
    return SAdsManager::Instance();
}

// Codes 0 to 6 are cast straight to the enum, so its values must keep matching the configured
// numbers; -1 or 7 logs a warning and gives Bottom.
tr::AdPositionA PositionOf(int code) {
    if (code < 0 || code > 6) {
        tr::Log::warning("AdsNetA: banner position " + std::to_string(code) +
                         " is unknown; the bottom is used");
        return tr::AdPositionA::Bottom;
    }
    return tr::AdPositionA(code);
}

// Returns a copy, so a posted action can still use the text after the network's error object is
// gone; a null error gives an empty string.
std::string ErrorText(const tr::AdErrorA* error) {
    return error ? error->message : std::string();
}

}  // namespace

void AdsNetA::Describe(tr::ComponentInfo<AdsNetA>& info) {
    info.field("isTest", &AdsNetA::isTest);
    info.field("testDeviceId", &AdsNetA::testDeviceId);
}

// Creates the network on first use and keeps it. While none is available each call looks again,
// but the warning is logged once; callers must handle null.
tr::AdNetworkA* AdsNetA::sdk() {
    if (sdk_) return sdk_.get();
    const tr::AdNetworks* networks = engine().services().get<tr::AdNetworks>();
    if (networks && networks->networkA) sdk_ = networks->networkA(engine());
    if (!sdk_ && !reportedNoNetwork) {
        reportedNoNetwork = true;
        tr::Log::warning("AdsNetA: this build has no ad network A; its ads are not loaded");
    }
    return sdk_.get();
}

// The event handlers hold a bare this, which is why the ads are released here. The network goes
// last, after the ads it created; with it gone, OnMain drops further actions.
void AdsNetA::onDestroy() {
    // The ad objects and the network stop their events before this adapter goes.
    bannerView.reset();
    interstitialAd.reset();
    rewardedAd.reset();
    sdk_.reset();
}

// The handle is tested when the action runs, not when it is posted, so an action still queued when
// the adapter is destroyed does nothing. That is what lets the actions passed in capture this.
void AdsNetA::OnMain(std::function<void()> action) {
    if (!sdk_) return;
    tr::Handle<AdsNetA> self(this);
    sdk_->runOnMainThread([self, action = std::move(action)] {
        if (self) action();
    });
}

void AdsNetA::Init() {
    SManager* manager = SManager::Instance();
    SDataModel* config = manager ? manager->Data() : nullptr;
    if (!config) return;
    // This points into the config itself, so the trimming and the test IDs below change the shared
    // model, not a private copy.
    data = &config->AdsModel.NetA;
    data->BannerID = STrim(data->BannerID);
    data->InterstitialID = STrim(data->InterstitialID);
    data->AppID = STrim(data->AppID);
    if (isTest) {
        data->BannerID = TEST_BANNER_ID;
        data->InterstitialID = TEST_INTERSTITIAL_ID;
        data->RewardedID = TEST_REWARDED_ID;
        data->AppID = TEST_APP_ID;
    }
}

// Needs Init first: without data the completion returns before requesting anything. The test
// configuration is set before initialize, so it is in place when the first ad is requested.
void AdsNetA::RequestAds() {
    tr::AdNetworkA* network = sdk();
    if (!network) return;
    network->setPauseAppWhileAdCovers(true);
    if (isTest) {
        tr::AdRequestConfigurationA configuration;
        configuration.tagForChildDirectedTreatment = tr::AdRequestConfigurationA::ChildDirected::Unspecified;
        configuration.testDeviceIds = {"SIMULATOR", testDeviceId};
        network->setRequestConfiguration(configuration);
    }
    // The completion may come on the network's thread; the requests are made on the main thread.
    tr::Handle<AdsNetA> self(this);
    network->initialize([self, network] {
        network->runOnMainThread([self] {
            // The adapter may have been destroyed while the network was starting, so it is looked
            // up again here.
            AdsNetA* ads = self.get();
            if (!ads || !ads->data) return;
            // An ID that trims to nothing switches its format off and also drops an ad left from
            // an earlier request.
            if (!STrim(ads->data->BannerID).empty())
                ads->RequestAdsBanner();
            else
                ads->bannerView.reset();
            if (!STrim(ads->data->InterstitialID).empty())
                ads->RequestAdsIntersitial();
            else
                ads->interstitialAd.reset();
            if (!STrim(ads->data->RewardedID).empty())
                ads->RequestAdsRewardVideo();
            else
                ads->rewardedAd.reset();
        });
    });
}

tr::AdRequestA AdsNetA::createAdRequest() const {
    tr::AdRequestA request;
    if (isTest) request.keywords.push_back(TEST_KEYWORD);
    return request;
}

// When ads or banners are disabled this returns before touching bannerView, so a banner that
// already exists stays.
void AdsNetA::RequestAdsBanner() {
    SAdsManager* mediation = Mediation();
    if (!data || !mediation || mediation->disableAds || mediation->disableBanner) return;
    tr::AdNetworkA* network = sdk();
    if (!network) return;
    if (bannerView) {
        tr::Log::info("========== bannerView ======== ");
        bannerView.reset();
    }
    // Without mediation data, position code 1 is used.
    bannerView = network->createBanner(data->BannerID, tr::AdSizeA::SmartBanner,
                                       PositionOf(mediation->Data() ? mediation->Data()->BannerPosition : 1));
    tr::AdEventsA events;
    events.loaded = [this] {
        // Set in the event itself, ahead of the posted action, so IsLoadedBanner already answers
        // true when listeners receive ADS_BANNER_LOADED.
        loadedBanner = true;
        OnMain([] {
            SLogger::Log(Channel::InHouseSDK, "HandleAdLoaded event received.");
            PublishAdEvent(SListenType::ADS_BANNER_LOADED);
        });
    };
    events.failedToLoad = [this](const tr::AdErrorA* error) {
        loadedBanner = false;
        OnMain([message = ErrorText(error)] {
            SLogger::Log(Channel::InHouseSDK,
                         "HandleFailedToReceiveAd event received with message: " + message);
        });
    };
    events.opening = [this] {
        OnMain([] { SLogger::Log(Channel::InHouseSDK, "HandleAdOpened event received"); });
    };
    events.closed = [this] {
        OnMain([] { SLogger::Log(Channel::InHouseSDK, "HandleAdClosed event received"); });
    };
    // Handlers are attached before load, so an early result is not missed.
    bannerView->setEvents(std::move(events));
    bannerView->load(createAdRequest());
}

// Replaces the current interstitial with a fresh one. The closed and failedToShow handlers call
// this again, which keeps a next ad loading after each use; a failed load is only logged.
void AdsNetA::RequestAdsIntersitial() {
    SAdsManager* mediation = Mediation();
    if (!data || !mediation || mediation->disableAds || mediation->disableIntersitial) return;
    tr::AdNetworkA* network = sdk();
    if (!network) return;
    interstitialAd.reset();
    interstitialAd = network->createInterstitial(data->InterstitialID);
    tr::AdEventsA events;
    events.loaded = [this] {
        OnMain([] { SLogger::Log(Channel::InHouseSDK, "HandleInterstitialLoaded event received."); });
    };
    events.failedToLoad = [this](const tr::AdErrorA* error) {
        OnMain([message = ErrorText(error)] {
            SLogger::Log(Channel::InHouseSDK,
                         "HandleInterstitialFailedToLoad event received with message: " + message);
        });
    };
    events.opening = [this] {
        OnMain([] {
            SLogger::Log(Channel::InHouseSDK, "HandleInterstitialOpened event received");
            PublishAdEvent(SListenType::ADS_INTERSITITIAL_SHOW);
        });
    };
    events.closed = [this] {
        OnMain([this] {
            SLogger::Log(Channel::InHouseSDK, "HandleInterstitialClosed event received");
            // Listeners hear of the close before the used ad is replaced.
            PublishAdEvent(SListenType::ADS_INTERSITITIAL_CLOSE);
            RequestAdsIntersitial();
        });
    };
    // A show that failed used the ad up: load the next one instead of staying "loaded".
    events.failedToShow = [this](const tr::AdErrorA& error) {
        OnMain([this, message = error.message] {
            SLogger::Log(Channel::InHouseSDK,
                         "HandleInterstitialFailedToShow event received with message: " + message);
            RequestAdsIntersitial();
        });
    };
    interstitialAd->setEvents(std::move(events));
    interstitialAd->load(createAdRequest());
}

// Same cycle as the interstitial, plus the reward result, which is gathered in isRewarded between
// opening and closing.
void AdsNetA::RequestAdsRewardVideo() {
    SAdsManager* mediation = Mediation();
    if (!data || !mediation || mediation->disableAds || mediation->disableRewareded) return;
    tr::AdNetworkA* network = sdk();
    if (!network) return;
    rewardedAd = network->createRewarded(data->RewardedID);
    tr::AdEventsA events;
    events.loaded = [this] { OnMain([] { tr::Log::info("HandleRewardedAdLoaded event received"); }); };
    events.opening = [this] {
        // Cleared at each opening, so a reward earned in the previous ad does not count for this
        // one.
        isRewarded = false;
        OnMain([] { PublishAdEvent(SListenType::ADS_VIDEO_SHOWING); });
    };
    events.failedToShow = [this](const tr::AdErrorA&) {
        OnMain([this] {
            // A failed show publishes only ADS_VIDEO_FAILED, with no reward result, and then loads
            // another ad.
            PublishAdEvent(SListenType::ADS_VIDEO_FAILED);
            RequestAdsRewardVideo();
        });
    };
    events.earnedReward = [this] {
        isRewarded = true;
        OnMain([] { PublishAdEvent(SListenType::ADS_VIDEO_FINISHED); });
    };
    events.closed = [this] {
        OnMain([this] {
            PublishAdEvent(SListenType::ADS_VIDEO_CLOSED);
            // Sent after every close with the outcome as payload: opening, earnedReward, closed
            // gives true, while closing early gives false. The flag is read when this action runs,
            // and before the next request.
            PublishAdEvent(SListenType::ADS_VIDEO_REWARDED, Payload(bool(isRewarded)));
            RequestAdsRewardVideo();
        });
    };
    rewardedAd->setEvents(std::move(events));
    rewardedAd->load(createAdRequest());
}

void AdsNetA::ShowBanner() {
    if (bannerView) bannerView->show();
}

void AdsNetA::HideBanner() {
    if (bannerView) bannerView->hide();
}

void AdsNetA::ShowInterstitial() {
    // Does nothing when no ad is ready, so callers wanting a fallback should ask
    // IsLoadedInterstitial first.
    if (interstitialAd && interstitialAd->isLoaded()) interstitialAd->show();
}

void AdsNetA::ShowRewardVideo() {
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

bool AdsNetA::IsLoadedBanner() {
    // Relies on the flag kept by the banner's events; the bannerView test covers a banner dropped
    // since, when the flag may still be true.
    return bannerView && loadedBanner;
}

bool AdsNetA::IsLoadedInterstitial() {
    return interstitialAd && interstitialAd->isLoaded();
}

bool AdsNetA::IsLoadedRewardVideo() {
    return rewardedAd && rewardedAd->isLoaded();
}

std::string AdsNetA::GetAdsName() {
    return SConstant::ADS_NETWORK_A;
}

}  // namespace InHouseSDK
