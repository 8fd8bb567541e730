/*
 * Gives banners, interstitials and rewarded ads of network A a common life cycle on top of the
 * shared core. Each ad object owns a SimAdObject, whose AdState is shared with the tasks that
 * answer it on the worker thread. A load marks the state loaded, and a full-screen show uses that
 * up and then raises opening, perhaps the reward, and closed. Load answers hold the state weakly
 * and die with the ad object, while a shown ad holds it strongly until it has closed.
 */
#include "platform/services/SimAdNetworkA.h"

#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/services/SimAdNetwork.h"

namespace tr {
namespace {

// What an ad object shares with the answers on their way to it. Events run under the lock, so
// once the object's destructor has taken it no event of that object can still be running.
struct AdState {
    // Recursive because events run with it held, and a handler may call load(), isLoaded() or even
    // destroy the ad object, each of which locks it again on the same thread.
    std::recursive_mutex lock;
    bool alive = true;
    AdEventsA events;
    bool loaded = false;
    unsigned generation = 0;  // answers of an earlier load are dropped
};

// An ad on screen reports to the end, even when its object was dropped meanwhile.
template <class Fn>
void raiseShown(const std::shared_ptr<AdState>& state, Fn fn) {
    std::lock_guard guard(state->lock);
    fn(*state);
}

// For answers that matter only while the ad object exists. Locking the weak pointer is not enough:
// an ad on screen may still hold the state after the object has gone, so alive is checked too,
// under the lock.
template <class Fn>
void raise(const std::weak_ptr<AdState>& weak, Fn fn) {
    std::shared_ptr<AdState> state = weak.lock();
    if (!state) return;
    std::lock_guard guard(state->lock);
    if (state->alive) fn(*state);
}

class SimAdObject {
  public:
    SimAdObject(SimAdNetwork& core, std::string unit) : core_(core), unit_(std::move(unit)) {}
    // Waits for an event running on another thread, then stops later ones sent through raise().
    // Events of an ad already on screen still arrive, since raiseShown() does not look at alive.
    ~SimAdObject() {
        std::lock_guard guard(state_->lock);
        state_->alive = false;
    }
    SimAdObject(const SimAdObject&) = delete;
    SimAdObject& operator=(const SimAdObject&) = delete;

    // Events are looked up when they are raised, so new handlers also receive the answers to loads
    // and shows already under way.
    void setEvents(AdEventsA events) {
        std::lock_guard guard(state_->lock);
        state_->events = std::move(events);
    }
    bool isLoaded() const {
        std::lock_guard guard(state_->lock);
        return state_->loaded;
    }
    // An ad loaded before is given up at once, even if the new load fails. Of two overlapping
    // loads only the later one reports: the first carries generation 1, the state is at 2 when its
    // answer comes, and it is dropped without an event.
    void load() {
        unsigned generation;
        {
            std::lock_guard guard(state_->lock);
            state_->loaded = false;
            generation = ++state_->generation;
        }
        std::weak_ptr<AdState> weak = state_;
        if (!core_.started()) {
            // Posted rather than raised here, so that this failure too reaches the handler on the
            // worker thread and not inside the caller's load().
            core_.worker().post(0, [weak] {
                raise(weak, [](AdState& s) {
                    AdErrorA error{"the network has not started"};
                    if (s.events.failedToLoad) s.events.failedToLoad(&error);
                });
            });
            return;
        }
        core_.load([weak, generation](std::optional<SimAdFailure> failure) {
            raise(weak, [&](AdState& s) {
                if (s.generation != generation) return;
                if (!failure) {
                    s.loaded = true;
                    if (s.events.loaded) s.events.loaded();
                    return;
                }
                AdErrorA error{std::string(simAdFailureName(*failure))};
                if (s.events.failedToLoad) s.events.failedToLoad(&error);
            });
        });
    }
    // The order of the checks decides whether the ad survives a refusal. While another ad is on
    // screen it stays loaded and can be shown later; once past that check it is spent, so a drawn
    // show failure needs a new load.
    void showFullScreen(SimAdScreen::Kind kind) {
        std::weak_ptr<AdState> weak = state_;
        // The lambda itself is used only during this call. The task it posts takes just the weak
        // state and the text, so it does not depend on this object still existing.
        auto fail = [this, weak](std::string why) {
            core_.worker().post(0, [weak, why] {
                raise(weak, [&](AdState& s) {
                    if (s.events.failedToShow) s.events.failedToShow(AdErrorA{why});
                });
            });
        };
        {
            std::lock_guard guard(state_->lock);
            if (!state_->loaded) return fail("the ad is not loaded");
            if (core_.fullScreenShowing()) return fail("another ad is on screen");
            state_->loaded = false;  // used up, whatever the show does
        }
        if (core_.drawShowFailure()) return fail("the ad could not be played");
        std::shared_ptr<AdState> shown = state_;
        // Posted before the screen opens, and so before any reward or close can be posted.
        core_.worker().post(0, [shown] {
            raiseShown(shown, [](AdState& s) {
                if (s.events.opening) s.events.opening();
            });
        });
        core_.showFullScreen(
            kind, unit_,
            [shown] {
                raiseShown(shown, [](AdState& s) {
                    if (s.events.earnedReward) s.events.earnedReward();
                });
            },
            [shown](bool) {
                raiseShown(shown, [](AdState& s) {
                    if (s.events.closed) s.events.closed();
                });
            });
    }

    SimAdNetwork& core() const { return core_; }
    const std::string& unit() const { return unit_; }

  private:
    SimAdNetwork& core_;
    std::string unit_;
    std::shared_ptr<AdState> state_ = std::make_shared<AdState>();
};

SimBannerPlace placeOf(AdPositionA position) {
    switch (position) {
        case AdPositionA::Top:
            return SimBannerPlace::Top;
        case AdPositionA::Bottom:
            return SimBannerPlace::Bottom;
        case AdPositionA::TopLeft:
            return SimBannerPlace::TopLeft;
        case AdPositionA::TopRight:
            return SimBannerPlace::TopRight;
        case AdPositionA::BottomLeft:
            return SimBannerPlace::BottomLeft;
        case AdPositionA::BottomRight:
            return SimBannerPlace::BottomRight;
        case AdPositionA::Center:
            return SimBannerPlace::Center;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return SimBannerPlace::Bottom;
}

class SimBannerA final : public AdBannerA {
  public:
    SimBannerA(SimAdNetwork& core, std::string unit, AdPositionA position)
        : ad_(core, std::move(unit)), place_(placeOf(position)) {}
    ~SimBannerA() override { hide(); }
    void setEvents(AdEventsA events) override { ad_.setEvents(std::move(events)); }
    void load(const AdRequestA&) override { ad_.load(); }
    // Does nothing until a load has succeeded. Unlike a full-screen show it leaves the ad loaded,
    // so a hidden banner can be shown again without another load.
    void show() override {
        if (!ad_.isLoaded()) return;
        ad_.core().showBanner(ad_.unit(), place_);
        showing_ = true;
    }
    void hide() override {
        // The core has a single strip for all banners of the network, so a banner that is not
        // showing must leave it alone.
        if (showing_) ad_.core().hideBanner();
        showing_ = false;
    }

  private:
    SimAdObject ad_;
    SimBannerPlace place_;
    bool showing_ = false;
};

class SimInterstitialA final : public AdInterstitialA {
  public:
    SimInterstitialA(SimAdNetwork& core, std::string unit) : ad_(core, std::move(unit)) {}
    void setEvents(AdEventsA events) override { ad_.setEvents(std::move(events)); }
    void load(const AdRequestA&) override { ad_.load(); }
    bool isLoaded() const override { return ad_.isLoaded(); }
    void show() override { ad_.showFullScreen(SimAdScreen::Kind::Interstitial); }

  private:
    SimAdObject ad_;
};

class SimRewardedA final : public AdRewardedA {
  public:
    SimRewardedA(SimAdNetwork& core, std::string unit) : ad_(core, std::move(unit)) {}
    void setEvents(AdEventsA events) override { ad_.setEvents(std::move(events)); }
    void load(const AdRequestA&) override { ad_.load(); }
    bool isLoaded() const override { return ad_.isLoaded(); }
    void show() override { ad_.showFullScreen(SimAdScreen::Kind::Rewarded); }

  private:
    SimAdObject ad_;
};

}  // namespace

SimAdNetworkA::SimAdNetworkA(Engine& engine, SimAdSettings settings)
    : core_(std::make_unique<SimAdNetwork>(engine, kDisplayName, settings)) {}

SimAdNetworkA::~SimAdNetworkA() = default;

void SimAdNetworkA::setRequestConfiguration(const AdRequestConfigurationA& configuration) {
    configuration_ = configuration;
}

// onComplete runs after a failed start as well and is not told the result. The failure shows up
// later, when loads answer that the network has not started.
void SimAdNetworkA::initialize(std::function<void()> onComplete) {
    core_->start([onComplete = std::move(onComplete)](bool) {
        if (onComplete) onComplete();
    });
}

// The ad objects keep a reference to the core, so they must not be used once this network is
// destroyed, and a showing banner must go before it. The size is not used: the strip has one fixed
// size.
std::unique_ptr<AdBannerA> SimAdNetworkA::createBanner(const std::string& unitId, AdSizeA,
                                                       AdPositionA position) {
    return std::make_unique<SimBannerA>(*core_, unitId, position);
}

std::unique_ptr<AdInterstitialA> SimAdNetworkA::createInterstitial(const std::string& unitId) {
    return std::make_unique<SimInterstitialA>(*core_, unitId);
}

std::unique_ptr<AdRewardedA> SimAdNetworkA::createRewarded(const std::string& unitId) {
    return std::make_unique<SimRewardedA>(*core_, unitId);
}

// Events arrive on the worker thread; handlers that touch the scene or the UI come back through
// here.
void SimAdNetworkA::runOnMainThread(std::function<void()> action) {
    core_->engine().mainThread().post(std::move(action));
}

}  // namespace tr
