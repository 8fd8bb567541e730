#pragma once
// The SDK-like front of ad network A: ad objects per format (banner, interstitial, rewarded video)
// made by ad-unit id, each with its own events, and a main-thread executor. Events may arrive on
// any thread; an object's events stop once the object is destroyed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tr {

struct AdRequestA {
    std::vector<std::string> keywords;
};

struct AdRequestConfigurationA {
    enum class ChildDirected { Unspecified, Yes, No };
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
    std::vector<std::string> testDeviceIds;
};

enum class AdSizeA { SmartBanner };

// The codes of the network's banner positions.
enum class AdPositionA : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdErrorA {
    std::string message;
};

// Which of these an object raises depends on its format; unset ones are not called.
struct AdEventsA {
    std::function<void()> loaded;
    std::function<void(const AdErrorA* error)> failedToLoad;  // error may be none
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void(const AdErrorA& error)> failedToShow;
    std::function<void()> earnedReward;
};

class AdBannerA {
  public:
    virtual ~AdBannerA() = default;  // destroys the banner (off the screen too)
    // Before the load; events of an earlier load are not affected.
    virtual void setEvents(AdEventsA events) = 0;
    virtual void load(const AdRequestA& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

class AdInterstitialA {
  public:
    virtual ~AdInterstitialA() = default;
    virtual void setEvents(AdEventsA events) = 0;
    virtual void load(const AdRequestA& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class AdRewardedA {
  public:
    virtual ~AdRewardedA() = default;
    virtual void setEvents(AdEventsA events) = 0;
    virtual void load(const AdRequestA& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class AdNetworkA {
  public:
    virtual ~AdNetworkA() = default;
    virtual void setPauseAppWhileAdCovers(bool on) = 0;
    virtual void setRequestConfiguration(const AdRequestConfigurationA& configuration) = 0;
    // `onComplete` may run on any thread.
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<AdBannerA> createBanner(const std::string& unitId, AdSizeA size,
                                                    AdPositionA position) = 0;
    virtual std::unique_ptr<AdInterstitialA> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<AdRewardedA> createRewarded(const std::string& unitId) = 0;
    // Runs `action` on the main thread in the next frame update. Any thread.
    virtual void runOnMainThread(std::function<void()> action) = 0;
};

}  // namespace tr
