/*
 * Hands the mediation's main-thread requests and shows to ad network B and brings the network's
 * answers back. Init has to come first: it trims the configured ids, copies them and starts the
 * network, and until the network reports itself initialised the requests and shows return at once.
 * Callbacks may arrive on other threads, so they store only atomic flags there and queue events,
 * logging and new loads through OnMain. Each format's loaded flag is cleared by a request and set
 * by the load callback. When a full-screen ad closes or fails to show, the next one is requested.
 */
#include "sdk/ads/AdsNetB.h"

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

// The mediation's flags: all set (off) without a mediation.
struct Flags {
    bool ads = true, banner = true, interstitial = true, rewarded = true;
};

// Read afresh on each call, so a change of the mediation's flags counts from the next request or
// show. Without a mediation the braces give the defaults above, and everything is off.
Flags Disabled() {
    SAdsManager* m = SAdsManager::Instance();
    if (!m) return {};
    return {m->disableAds, m->disableBanner, m->disableIntersitial, m->disableRewareded};
}

}  // namespace

void AdsNetB::onDestroy() {
    sdk_.reset();  // its thread stops before the listener it calls goes
}

// The handle is checked when the action runs, not when it is queued. An adapter destroyed in
// between drops its queued actions, which is why the callbacks below may capture a plain `this`.
void AdsNetB::OnMain(std::function<void()> action) {
    tr::Handle<AdsNetB> self(this);
    SManager::RunOnMainThread([self, action = std::move(action)] {
        if (self) action();
    });
}

bool AdsNetB::Initialised() const {
    return sdk_ && sdk_->isInitialized();
}

void AdsNetB::Init() {
    SManager* manager = SManager::Instance();
    SDataModel* config = manager ? manager->Data() : nullptr;
    if (!config) return;
    // Points into the framework manager's configuration record, so the trimming below changes the
    // record itself. Without a configuration `data` stays null and requests, shows and loaded
    // queries give up.
    data = &config->AdsModel.NetB;
    data->GameId = STrim(data->GameId);
    data->BannerID = STrim(data->BannerID);
    data->IntersitialID = STrim(data->IntersitialID);
    data->RewardedID = STrim(data->RewardedID);
    bannerId_ = data->BannerID;
    interstitialId_ = data->IntersitialID;
    rewardedId_ = data->RewardedID;
    // A repeated Init keeps the network already made instead of replacing it under its callbacks.
    if (!sdk_) {
        const tr::AdNetworks* networks = engine().services().get<tr::AdNetworks>();
        if (networks && networks->networkB) sdk_ = networks->networkB(engine());
    }
    // Without a network every request and show finds it not initialised.
    if (!sdk_) {
        tr::Log::warning("AdsNetB: this build has no ad network B; its ads are not loaded");
        return;
    }
    sdk_->initialize(data->GameId, false, this);
}

void AdsNetB::RequestAds() {
    // Nothing: the first loads come from the mediation passing over this network.
}

void AdsNetB::RequestAdsBanner() {
    if (!Initialised() || Disabled().ads || !data) return;
    // Cleared before the load starts: the callback may come on another thread at once, and
    // clearing afterwards could wipe out its result.
    isBannerLoaded = false;
    sdk_->loadBanner(
        bannerId_, [this] { OnBannerLoaded(); }, [this](const std::string& m) { OnBannerError(m); });
}

void AdsNetB::RequestAdsIntersitial() {
    if (!Initialised() || Disabled().ads || !data) return;
    isInterstitialLoaded = false;
    sdk_->load(interstitialId_, this);
}

void AdsNetB::RequestAdsRewardVideo() {
    if (!Initialised() || Disabled().ads || !data) return;
    isRewardedLoaded = false;
    sdk_->load(rewardedId_, this);
}

void AdsNetB::ShowBanner() {
    Flags off = Disabled();
    if (!Initialised() || off.ads || off.banner || !data) return;
    // Set ahead of each show, so a changed configured position applies to the next banner. Code 0
    // is the top, other codes the bottom.
    if (SAdsManager* m = SAdsManager::Instance(); m && m->Data())
        sdk_->setBannerPosition(m->Data()->BannerPosition == 0 ? tr::BannerPositionB::TopCenter
                                                               : tr::BannerPositionB::BottomCenter);
    sdk_->showBanner(
        bannerId_, [this] { OnBannerClicked(); }, [this] { OnBannerHidden(); }, [this] { OnBannerShown(); });
}

void AdsNetB::HideBanner() {
    if (isBannerLoaded && sdk_) sdk_->hideBanner();
}

void AdsNetB::ShowInterstitial() {
    Flags off = Disabled();
    if (!Initialised() || off.ads || off.interstitial || !data) return;
    // Showing does not clear the loaded flag. It stays set until the show fails or the request
    // made after closing clears it.
    if (IsLoadedInterstitial()) sdk_->show(interstitialId_, this);
}

void AdsNetB::ShowRewardVideo() {
    Flags off = Disabled();
    if (!Initialised() || off.ads || off.rewarded || !data) return;
    if (IsLoadedRewardVideo())
        sdk_->show(rewardedId_, this);
    else
        tr::Log::info("Rewarded ad not ready at the moment! Please try again later!");
}

bool AdsNetB::IsLoadedBanner() {
    return Initialised() && data && isBannerLoaded;
}

bool AdsNetB::IsLoadedInterstitial() {
    return Initialised() && data && isInterstitialLoaded;
}

bool AdsNetB::IsLoadedRewardVideo() {
    return Initialised() && data && isRewardedLoaded;
}

std::string AdsNetB::GetAdsName() {
    return SConstant::ADS_NETWORK_B;
}

// The network's callbacks come on any thread.

void AdsNetB::OnSdkInitComplete() {
    // Ready for the first results even when the first network fails.
    OnMain([this] {
        // The first interstitial is loaded here; the first rewarded video waits until the
        // mediation asks for one. The check matters because a request clears the loaded flag,
        // which would hide an ad that is already there.
        if (!isInterstitialLoaded) RequestAdsIntersitial();
    });
}

void AdsNetB::OnSdkInitFailed(tr::InitErrorB error, const std::string& message) {
    // Built before queueing, since `message` is a reference that need not outlive this callback.
    std::string line =
        std::string("Network B initialization failed: ") + tr::initErrorName(error) + " - " + message;
    OnMain([line] { tr::Log::error(line); });
}

// Runs on the calling thread without the queue: the flags are atomic and the ids are the copies
// made at Init. An id that matches neither format is ignored.
void AdsNetB::OnPlacementLoaded(const std::string& placementId) {
    if (!data) return;
    if (placementId == rewardedId_)
        isRewardedLoaded = true;
    else if (placementId == interstitialId_)
        isInterstitialLoaded = true;
}

// Nothing to undo: the request already cleared the loaded flag. The mediation asks again the next
// time it passes over this network.
void AdsNetB::OnPlacementLoadFailed(const std::string&, tr::LoadErrorB, const std::string&) {}

void AdsNetB::OnPlacementShowFailed(const std::string& placementId, tr::ShowErrorB,
                                    const std::string& message) {
    // The ad is gone either way: not "loaded" any more, and the next one is asked for.
    std::string line = "Network B show failed for " + placementId + ": " + message;
    // The flag drops at once on this thread, so the mediation stops choosing this ad before the
    // queued reload runs.
    if (placementId == rewardedId_) {
        isRewardedLoaded = false;
        OnMain([this, line] {
            tr::Log::warning(line);
            RequestAdsRewardVideo();
        });
    } else if (placementId == interstitialId_) {
        isInterstitialLoaded = false;
        OnMain([this, line] {
            tr::Log::warning(line);
            RequestAdsIntersitial();
        });
    }
}

void AdsNetB::OnPlacementShowStart(const std::string& placementId) {
    if (placementId == rewardedId_) {
        // Reset at the start of each video, so that a reward earned by an earlier one is not
        // reported for this one.
        isRewarded = false;
        OnMain([] { PublishAdEvent(SListenType::ADS_VIDEO_SHOWING); });
    } else if (placementId == interstitialId_) {
        OnMain([] { PublishAdEvent(SListenType::ADS_INTERSITITIAL_SHOW); });
    } else if (placementId == bannerId_) {
        // For banners, ADS_BANNER_LOADED goes out when showing starts; OnBannerLoaded only sets
        // the flag and logs.
        OnMain([] { PublishAdEvent(SListenType::ADS_BANNER_LOADED); });
    }
}

void AdsNetB::OnPlacementShowClick(const std::string&) {}

// A rewarded video queues its outcome event first, then the reward, the close and the next load. A
// skipped video therefore gives ADS_VIDEO_SKIPED, ADS_VIDEO_REWARDED with false and
// ADS_VIDEO_CLOSED. ADS_VIDEO_REWARDED is sent for every outcome, so listeners must read its
// payload before granting anything.
void AdsNetB::OnPlacementShowComplete(const std::string& placementId, tr::ShowCompletionB state) {
    bool video = placementId == rewardedId_;
    switch (state) {
        case tr::ShowCompletionB::SKIPPED:
            if (video) OnMain([] { PublishAdEvent(SListenType::ADS_VIDEO_SKIPED); });
            break;
        case tr::ShowCompletionB::COMPLETED:
            // Stored before the queued action below reads it, so a completed video publishes true.
            isRewarded = true;
            if (video) OnMain([] { PublishAdEvent(SListenType::ADS_VIDEO_FINISHED); });
            break;
        case tr::ShowCompletionB::UNKNOWN:
            if (video) OnMain([] { PublishAdEvent(SListenType::ADS_VIDEO_FAILED); });
            break;
    }
    if (video) {
        OnMain([this] {
            PublishAdEvent(SListenType::ADS_VIDEO_REWARDED, Payload(bool(isRewarded)));
            PublishAdEvent(SListenType::ADS_VIDEO_CLOSED);
            RequestAdsRewardVideo();
        });
    } else if (placementId == interstitialId_) {
        OnMain([this] {
            PublishAdEvent(SListenType::ADS_INTERSITITIAL_CLOSE);
            RequestAdsIntersitial();
        });
    }
}

void AdsNetB::OnBannerLoaded() {
    // Set directly on the calling thread; the mediation's per-frame check then finds the banner.
    isBannerLoaded = true;
    OnMain([] { tr::Log::info("Banner loaded"); });
}

void AdsNetB::OnBannerError(const std::string& message) {
    OnMain([message] { tr::Log::warning("Banner Error: " + message); });
}

}  // namespace InHouseSDK
