#pragma once
// Ad network B simulated on this machine (shown as "Sim Network B"). A placement whose id contains
// "reward" (in any case) serves rewarded videos, every other one interstitials; a shown ad is used
// up. Callbacks come from its worker thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/services/AdNetworkB.h"
#include "platform/services/SimAdSettings.h"

namespace tr {

class Engine;
class SimAdNetwork;

class SimAdNetworkB final : public AdNetworkB {
  public:
    static constexpr const char* kDisplayName = "Sim Network B";
    static constexpr const char* kSettingsKey = "netb";

    SimAdNetworkB(Engine& engine, SimAdSettings settings);
    ~SimAdNetworkB() override;

    bool isInitialized() const override;
    void initialize(const std::string& gameId, bool testMode, InitListenerB* listener) override;
    void load(const std::string& placementId, LoadListenerB* listener) override;
    void show(const std::string& placementId, ShowListenerB* listener) override;
    void setBannerPosition(BannerPositionB position) override;
    void loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                    std::function<void(const std::string& message)> onError) override;
    void showBanner(const std::string& placementId, std::function<void()> onClick,
                    std::function<void()> onHidden, std::function<void()> onShown) override;
    void hideBanner() override;

    BannerPositionB bannerPosition() const { return position_; }
    SimAdNetwork& core() { return *core_; }

  private:
    void fail(const std::string& placementId, ShowListenerB* listener, ShowErrorB error, std::string message);

    BannerPositionB position_ = BannerPositionB::BottomCenter;
    std::mutex lock_;
    std::set<std::string> ready_;        // placements with an ad loaded
    std::set<std::string> bannerReady_;  // banner placements loaded
    std::function<void()> onBannerHidden_;
    std::unique_ptr<SimAdNetwork> core_;  // last: its worker stops before the rest goes
};

}  // namespace tr
