/*
 * Simulates starting, loading and showing ads for both network fronts. Requests become delayed
 * tasks on the worker, and the random draws decide which of them fail. Full-screen ads and the
 * banner live in the scene and are held by handles only, so they belong to the main thread. Screen
 * callbacks go back through the worker, which is why the destructor silences an open screen first.
 */
#include "platform/services/SimAdNetwork.h"

#include "platform/engine/Engine.h"
#include "platform/services/GamesOverlay.h"

namespace tr {

SimAdNetwork::SimAdNetwork(Engine& engine, std::string name, SimAdSettings settings)
    : engine_(engine),
      name_(std::move(name)),
      settings_(settings),
      rng_(settings.seed),
      worker_(engine.headless() ? SimAdWorker::Clock::Game : SimAdWorker::Clock::Real, engine.time().time()) {
    // At the start of each frame: what fell due runs before the frame's updates and main-thread queue.
    if (engine.headless())
        clockHook_ =
            engine.addPhaseHook(Engine::Phase::Input, [this] { worker_.advanceTo(engine_.time().time()); });
}

// The screen's callbacks capture this object and post to its worker, so forget() must come before
// close(), which would otherwise run onClose.
SimAdNetwork::~SimAdNetwork() {
    if (clockHook_) engine_.removePhaseHook(clockHook_);
    if (engine_.shuttingDown()) return;  // the scene takes its objects down itself
    if (SimAdScreen* screen = screen_.get()) {
        screen->forget();
        screen->close();
    }
    hideBanner();
}

// The exchange lets just one of several concurrent callers post the delayed start. A failed start
// clears starting_ so that a later call can try again. started_ is set before done runs, so a load
// made from that callback already finds the network started.
void SimAdNetwork::start(std::function<void(bool ok)> done) {
    if (started_ || starting_.exchange(true)) {
        worker_.post(0, [this, done = std::move(done)] {
            if (done) done(started_);
        });
        return;
    }
    worker_.post(settings_.initDelay, [this, done = std::move(done)] {
        bool ok = !settings_.initFails;
        started_ = ok;
        if (!ok) starting_ = false;
        if (done) done(ok);
    });
}

// Loads and shows may draw from different threads, and the generator is not thread-safe. With a
// share of 0.7, a draw of 0.42 succeeds and 0.85 does not.
bool SimAdNetwork::draw(double share) {
    std::lock_guard guard(drawLock_);
    return std::uniform_real_distribution<double>(0, 1)(rng_) < share;
}

void SimAdNetwork::load(std::function<void(std::optional<SimAdFailure>)> done) {
    // Drawn when asked, so the answers follow the seed whatever the thread timing.
    bool filled = settings_.fillRate >= 1 || draw(settings_.fillRate);
    SimAdFailure failure = settings_.failure;
    worker_.post(settings_.latency, [filled, failure, done = std::move(done)] {
        if (done) done(filled ? std::nullopt : std::optional<SimAdFailure>(failure));
    });
}

bool SimAdNetwork::drawShowFailure() {
    return settings_.showFailRate > 0 && draw(settings_.showFailRate);
}

// screen_ is not reset on closing; the answer rests on the handle turning null once the screen is
// gone.
bool SimAdNetwork::fullScreenShowing() const {
    return screen_.get() != nullptr;
}

// Does not check for an ad already on screen: the fronts ask fullScreenShowing() first.
void SimAdNetwork::showFullScreen(SimAdScreen::Kind kind, const std::string& unit,
                                  std::function<void()> onReward,
                                  std::function<void(bool completed)> onClose) {
    SimAdScreen::Setup setup;
    setup.kind = kind;
    setup.network = name_;
    setup.unit = unit;
    setup.closeCountdown = settings_.closeCountdown;
    setup.videoSeconds = settings_.videoSeconds;
    setup.autoClose = settings_.autoClose;
    setup.onReward = [this, onReward = std::move(onReward)] {
        if (onReward) worker_.post(0, onReward);
    };
    setup.onClose = [this, onClose = std::move(onClose)](bool completed) {
        if (onClose) worker_.post(0, [onClose, completed] { onClose(completed); });
    };
    screen_ = &SimAdScreen::open(engine_, std::move(setup));
}

void SimAdNetwork::showBanner(const std::string& unit, SimBannerPlace place) {
    hideBanner();
    banner_ = &sim_ads::banner(engine_, name_, unit, place);
}

void SimAdNetwork::hideBanner() {
    if (GameObject* strip = banner_.get()) games_ui::close(strip);
    banner_.reset();
}

bool SimAdNetwork::bannerShowing() const {
    return banner_.get() != nullptr;
}

}  // namespace tr
