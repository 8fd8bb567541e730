#pragma once
// Ad network A simulated on this machine (shown as "Sim Network A"): loads fill or fail after the
// configured latency, events come from its worker thread, and a shown ad is used up.

#include <memory>

#include "platform/services/AdNetworkA.h"
#include "platform/services/SimAdSettings.h"

namespace tr {

class Engine;
class SimAdNetwork;

class SimAdNetworkA final : public AdNetworkA {
  public:
    static constexpr const char* kDisplayName = "Sim Network A";
    static constexpr const char* kSettingsKey = "neta";

    SimAdNetworkA(Engine& engine, SimAdSettings settings);
    ~SimAdNetworkA() override;

    void setPauseAppWhileAdCovers(bool on) override { pauseWhileCovered_ = on; }
    void setRequestConfiguration(const AdRequestConfigurationA& configuration) override;
    void initialize(std::function<void()> onComplete) override;
    std::unique_ptr<AdBannerA> createBanner(const std::string& unitId, AdSizeA size,
                                            AdPositionA position) override;
    std::unique_ptr<AdInterstitialA> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<AdRewardedA> createRewarded(const std::string& unitId) override;
    void runOnMainThread(std::function<void()> action) override;

    bool pauseWhileCovered() const { return pauseWhileCovered_; }
    const AdRequestConfigurationA& requestConfiguration() const { return configuration_; }
    SimAdNetwork& core() { return *core_; }

  private:
    bool pauseWhileCovered_ = false;
    AdRequestConfigurationA configuration_;
    std::unique_ptr<SimAdNetwork> core_;
};

}  // namespace tr
