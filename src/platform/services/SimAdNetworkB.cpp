/*
 * Serves network B's placements by id on top of the shared core, without ad objects. A successful
 * load puts the id into a ready set, and a show takes it out again, so each load pays for one
 * full-screen ad. The sets are written from the worker and read by the callers, so lock_ guards
 * them. Listeners and callbacks are called from worker tasks, refusals included, and with lock_
 * released.
 */
#include "platform/services/SimAdNetworkB.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/services/SimAdNetwork.h"

namespace tr {
namespace {

// "MyRewardedAd" becomes "myrewardedad" and matches; "Level_End" does not. The unsigned char
// parameter matters, because std::tolower is undefined for negative char values, which bytes
// outside ASCII can be.
bool servesRewarded(std::string id) {
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return id.find("reward") != std::string::npos;
}

// A network error is reported as Timeout; the other failures map to an error of the same meaning.
LoadErrorB loadErrorOf(SimAdFailure failure) {
    switch (failure) {
        case SimAdFailure::NoFill:
            return LoadErrorB::NoFill;
        case SimAdFailure::NetworkError:
            return LoadErrorB::Timeout;
        case SimAdFailure::InvalidRequest:
            return LoadErrorB::InvalidArgument;
        case SimAdFailure::InternalError:
            return LoadErrorB::InternalError;
    }
    return LoadErrorB::InternalError;
}

}  // namespace

const char* initErrorName(InitErrorB error) {
    switch (error) {
        case InitErrorB::InternalError:
            return "INTERNAL_ERROR";
        case InitErrorB::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitErrorB::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "INTERNAL_ERROR";
}

SimAdNetworkB::SimAdNetworkB(Engine& engine, SimAdSettings settings)
    : core_(std::make_unique<SimAdNetwork>(engine, kDisplayName, settings)) {}

// Load answers capture this object and write to the ready sets, so the core and its worker must
// end while the sets and lock_ still exist.
SimAdNetworkB::~SimAdNetworkB() {
    core_.reset();
}

bool SimAdNetworkB::isInitialized() const {
    return core_->started();
}

// The listener is kept as a bare pointer until the worker task runs, so it must outlive the
// answer; the same holds for load() and show(). An empty game id is refused without touching the
// core, so a later call with a proper id can still start it.
void SimAdNetworkB::initialize(const std::string& gameId, bool, InitListenerB* listener) {
    if (gameId.empty()) {
        core_->worker().post(0, [listener] {
            if (listener) listener->OnSdkInitFailed(InitErrorB::InvalidArgument, "the game id is empty");
        });
        return;
    }
    core_->start([listener](bool ok) {
        if (!listener) return;
        if (ok)
            listener->OnSdkInitComplete();
        else
            listener->OnSdkInitFailed(InitErrorB::InternalError, "the simulated start was set to fail");
    });
}

void SimAdNetworkB::load(const std::string& placementId, LoadListenerB* listener) {
    if (!core_->started()) {
        core_->worker().post(0, [placementId, listener] {
            if (listener)
                listener->OnPlacementLoadFailed(placementId, LoadErrorB::Initialize,
                                                "the network has not started");
        });
        return;
    }
    {
        std::lock_guard guard(lock_);
        // Asking again drops an ad that was ready, so the placement cannot be shown until the new
        // answer arrives.
        ready_.erase(placementId);
    }
    core_->load([this, placementId, listener](std::optional<SimAdFailure> failure) {
        if (failure) {
            if (listener)
                listener->OnPlacementLoadFailed(placementId, loadErrorOf(*failure),
                                                std::string(simAdFailureName(*failure)));
            return;
        }
        {
            // Inserted before the listener hears of it, so that a show started in response finds
            // the ad. The lock ends first because it is not recursive, and a listener calling
            // load() would otherwise block on itself.
            std::lock_guard guard(lock_);
            ready_.insert(placementId);
        }
        if (listener) listener->OnPlacementLoaded(placementId);
    });
}

void SimAdNetworkB::fail(const std::string& placementId, ShowListenerB* listener, ShowErrorB error,
                         std::string message) {
    core_->worker().post(0, [placementId, listener, error, message] {
        if (listener) listener->OnPlacementShowFailed(placementId, error, message);
    });
}

// The first two refusals leave the placement ready. After the erase the ad is spent, so a drawn
// failure needs a fresh load.
void SimAdNetworkB::show(const std::string& placementId, ShowListenerB* listener) {
    if (!core_->started())
        return fail(placementId, listener, ShowErrorB::NotInitialized, "the network has not started");
    if (core_->fullScreenShowing())
        return fail(placementId, listener, ShowErrorB::AlreadyShowing, "another ad is on screen");
    {
        std::lock_guard guard(lock_);
        // erase() returns how many ids it removed, so testing and using up the ad are one step
        // under the lock, and two shows cannot both take the same load.
        if (!ready_.erase(placementId))  // used up from here on
            return fail(placementId, listener, ShowErrorB::NotReady, "the placement is not loaded");
    }
    if (core_->drawShowFailure())
        return fail(placementId, listener, ShowErrorB::VideoPlayerError, "the ad could not be played");
    core_->worker().post(0, [placementId, listener] {
        if (listener) listener->OnPlacementShowStart(placementId);
    });
    bool rewarded = servesRewarded(placementId);
    // No reward callback is passed, as this network tells of the reward through the completion
    // state: a rewarded video closed early gives SKIPPED, a finished one or any interstitial
    // COMPLETED.
    core_->showFullScreen(rewarded ? SimAdScreen::Kind::Rewarded : SimAdScreen::Kind::Interstitial,
                          placementId, nullptr, [placementId, listener, rewarded](bool completed) {
                              if (!listener) return;
                              listener->OnPlacementShowComplete(placementId, !rewarded || completed
                                                                                 ? ShowCompletionB::COMPLETED
                                                                                 : ShowCompletionB::SKIPPED);
                          });
}

// Takes effect at the next showBanner(); a strip already on screen is not moved.
void SimAdNetworkB::setBannerPosition(BannerPositionB position) {
    position_ = position;
}

void SimAdNetworkB::loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                               std::function<void(const std::string& message)> onError) {
    if (!core_->started()) {
        core_->worker().post(0, [onError] {
            if (onError) onError("the network has not started");
        });
        return;
    }
    core_->load([this, placementId, onLoaded, onError](std::optional<SimAdFailure> failure) {
        if (failure) {
            if (onError) onError(std::string(simAdFailureName(*failure)));
            return;
        }
        {
            std::lock_guard guard(lock_);
            // Banner ids are not taken out again, so one successful load lets a placement be shown
            // any number of times.
            bannerReady_.insert(placementId);
        }
        if (onLoaded) onLoaded();
    });
}

void SimAdNetworkB::showBanner(const std::string& placementId, std::function<void()>,
                               std::function<void()> onHidden, std::function<void()> onShown) {
    {
        std::lock_guard guard(lock_);
        // A placement that was not loaded is ignored without any callback.
        if (!bannerReady_.count(placementId)) return;
        onBannerHidden_ = std::move(onHidden);
    }
    core_->showBanner(placementId,
                      position_ == BannerPositionB::TopCenter ? SimBannerPlace::Top : SimBannerPlace::Bottom);
    core_->worker().post(0, [onShown] {
        if (onShown) onShown();
    });
}

void SimAdNetworkB::hideBanner() {
    // Without a strip on screen there is nothing to report, so onHidden does not run for a
    // repeated hide.
    if (!core_->bannerShowing()) return;
    core_->hideBanner();
    std::function<void()> onHidden;
    {
        std::lock_guard guard(lock_);
        onHidden = onBannerHidden_;
    }
    core_->worker().post(0, [onHidden] {
        if (onHidden) onHidden();
    });
}

}  // namespace tr
