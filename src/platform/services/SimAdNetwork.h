#pragma once
// The engine room of a simulated ad network, shared by both SDK-like fronts: a start that
// completes after a delay, loads that fill or fail after a latency, the draws for both, and the
// ads on screen. Answers come on its own worker thread, as a real network's would; headless, its
// delays count in game time, so that a run repeats exactly on any machine.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "platform/engine/Object.h"
#include "platform/services/SimAdBanner.h"
#include "platform/services/SimAdScreen.h"
#include "platform/services/SimAdSettings.h"
#include "platform/services/SimAdWorker.h"

namespace tr {

class Engine;

class SimAdNetwork {
  public:
    // `name` is what the ads show in their corner ("Sim Network A").
    SimAdNetwork(Engine& engine, std::string name, SimAdSettings settings);
    ~SimAdNetwork();
    SimAdNetwork(const SimAdNetwork&) = delete;
    SimAdNetwork& operator=(const SimAdNetwork&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    const SimAdSettings& settings() const { return settings_; }
    SimAdWorker& worker() { return worker_; }

    // `done(ok)` runs on the worker after the start delay; a second start answers at once.
    void start(std::function<void(bool ok)> done);
    bool started() const { return started_; }
    // `done` runs on the worker after the latency: none when an ad came, else why not.
    void load(std::function<void(std::optional<SimAdFailure>)> done);
    // True when the draw says this show fails.
    bool drawShowFailure();

    // Main thread. Every callback of the screen is handed to the worker before it reaches `onClose`
    // and `onReward`, so the fronts hear of it on the worker thread like of everything else.
    bool fullScreenShowing() const;
    void showFullScreen(SimAdScreen::Kind kind, const std::string& unit, std::function<void()> onReward,
                        std::function<void(bool completed)> onClose);
    // Main thread. One banner strip per network; showing another replaces it.
    void showBanner(const std::string& unit, SimBannerPlace place);
    void hideBanner();
    bool bannerShowing() const;

  private:
    bool draw(double share);

    Engine& engine_;
    std::string name_;
    SimAdSettings settings_;
    std::atomic<bool> started_{false};
    std::atomic<bool> starting_{false};
    std::mutex drawLock_;
    std::mt19937 rng_;
    Handle<GameObject> banner_;
    Handle<SimAdScreen> screen_;
    int clockHook_ = 0;
    SimAdWorker worker_;  // last: joined first, before what its tasks use goes away
};

}  // namespace tr
