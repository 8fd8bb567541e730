#pragma once
// What a simulated network shows for a full-screen ad: an interstitial whose close button appears
// after a countdown, or a rewarded video with a progress bar, a skip button until it completes and
// a close button after. The network's name and the ad-unit id stay in a corner. Headless, it
// closes by itself so that scripted runs go on.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace tr {

class Engine;
class Slider;
class Text;

class SimAdScreen : public Component {
  public:
    enum class Kind { Interstitial, Rewarded };
    static constexpr int kSortOrder = 32000;  // over every canvas of the game and the framework

    struct Setup {
        Kind kind = Kind::Interstitial;
        std::string network;
        std::string unit;
        double closeCountdown = 2;
        double videoSeconds = 5;
        double autoClose = 0;  // 0: stays until closed
        std::function<void()> onReward;
        std::function<void(bool completed)> onClose;  // completed: watched to the end
    };

    // A new root "SIM_AD_INTERSTITIAL" or "SIM_AD_REWARDED" on the engine's scene.
    static SimAdScreen& open(Engine& engine, Setup setup);

    Kind kind() const { return setup_.kind; }
    bool rewarded() const { return rewarded_; }
    // Closes once; later calls do nothing.
    void close();
    // Drops the callbacks: the network that opened the screen has gone.
    void forget();

  protected:
    void onUpdate() override;

  private:
    void build();
    void reward();

    Setup setup_;
    double elapsed_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
    Handle<Text> countdown_;
    Handle<GameObject> closeButton_;
    Handle<GameObject> skipButton_;
    Handle<Slider> progress_;
};

}  // namespace tr
