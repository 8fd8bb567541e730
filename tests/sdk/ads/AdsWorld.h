#pragma once
// The ad tests' device: a framework start with an ad section in its configuration, the two
// simulated networks (or a scripted network A) behind the adapters, and a journal of every ad
// event on the framework's bus with the thread it was published on.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdNetworks.h"
#include "platform/services/SimAdNetworkA.h"
#include "platform/services/SimAdNetworkB.h"
#include "sdk/ads/AdsNetA.h"
#include "sdk/ads/AdsNetB.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SdkWorld.h"

namespace InHouseSDK::test {

inline const char* eventName(SListenType type) {
    switch (type) {
        case SListenType::ADS_BANNER_LOADED:
            return "banner_loaded";
        case SListenType::ADS_INTERSITITIAL_SHOW:
            return "inter_show";
        case SListenType::ADS_INTERSITITIAL_CLOSE:
            return "inter_close";
        case SListenType::ADS_VIDEO_SHOWING:
            return "video_showing";
        case SListenType::ADS_VIDEO_FAILED:
            return "video_failed";
        case SListenType::ADS_VIDEO_FINISHED:
            return "video_finished";
        case SListenType::ADS_VIDEO_SKIPED:
            return "video_skipped";
        case SListenType::ADS_VIDEO_CLOSED:
            return "video_closed";
        case SListenType::ADS_VIDEO_REWARDED:
            return "video_rewarded";
        default:
            return "other";
    }
}

struct AdsConfig {
    int isOn = 1;
    int netA = 1;
    int netB = 1;
    std::string bannerOrder = R"(["neta"])";
    std::string interOrder = R"(["neta", "netb"])";
    std::string rewardOrder = R"(["neta", "netb"])";
    int frequency = 100;
    int position = 1;

    std::string json() const {
        return R"("AdsModel": {"IsOn": )" + std::to_string(isOn) + R"(, "NetA": {"IsOn": )" +
               std::to_string(netA) +
               R"(, "AppID": " neta-app ", "BannerID": " neta-banner ", "InterstitialID": "neta-inter",)"
               R"( "RewardedID": "neta-reward"}, "NetB": {"IsOn": )" +
               std::to_string(netB) +
               R"(, "GameId": " 4411 ", "BannerID": "netb_banner", "IntersitialID": " netb_inter ",)"
               R"( "RewardedID": "netb_rewarded "}, "BannerOrder": )" +
               bannerOrder + R"(, "InterstitialOrder": )" + interOrder + R"(, "RewardVideoOrder": )" +
               rewardOrder + R"(, "InterstitialFrequency": )" + std::to_string(frequency) +
               R"(, "BannerPosition": )" + std::to_string(position) + "}";
    }
};

// Fast simulated networks: started and filled at once, headless ads closing after 3 s.
inline tr::SimAdSettings fastSettings() {
    tr::SimAdSettings s;
    s.initDelay = 0;
    s.latency = 0;
    return s;
}

class AdsWorld {
  public:
    tr::SimAdSettings settingsA = fastSettings();
    tr::SimAdSettings settingsB = fastSettings();

    ~AdsWorld() { world.stop(); }

    // Starts the app with `ads` in its configuration (none: no configuration at all) and runs the
    // first frame, which initialises the mediation.
    SAdsManager& start(const std::optional<AdsConfig>& ads, bool autoBanner = false) {
        if (ads) {
            std::string doc = Config{}.json();
            doc.pop_back();
            doc += ", " + ads->json() + "}";
            fs::path remote = world.data() / "data/config/config_app_remote-android.json";
            fs::create_directories(remote.parent_path());
            std::ofstream(remote) << doc;
        } else {
            world.useAssetsWithout(false);
            world.configure(std::nullopt);
        }
        world.start(false);
        if (withNetworks) {
            auto networks = std::make_unique<tr::AdNetworks>();
            networks->networkA = [this](tr::Engine& e) -> std::unique_ptr<tr::AdNetworkA> {
                if (makeA) return makeA(e);
                return std::make_unique<tr::SimAdNetworkA>(e, settingsA);
            };
            networks->networkB = [this](tr::Engine& e) -> std::unique_ptr<tr::AdNetworkB> {
                return std::make_unique<tr::SimAdNetworkB>(e, settingsB);
            };
            world.engine->services().set<tr::AdNetworks>(std::move(networks));
        } else {
            world.engine->services().set<tr::AdNetworks>(nullptr);
        }
        if (placed) placed(*world.engine);
        mainThread = std::this_thread::get_id();
        SListenerManager* bus = SListenerManager::Instance();
        current() = this;
        bus->Register(SListenType::ADS_BANNER_LOADED, Handler(&Record<SListenType::ADS_BANNER_LOADED>));
        bus->Register(SListenType::ADS_INTERSITITIAL_SHOW,
                      Handler(&Record<SListenType::ADS_INTERSITITIAL_SHOW>));
        bus->Register(SListenType::ADS_INTERSITITIAL_CLOSE,
                      Handler(&Record<SListenType::ADS_INTERSITITIAL_CLOSE>));
        bus->Register(SListenType::ADS_VIDEO_SHOWING, Handler(&Record<SListenType::ADS_VIDEO_SHOWING>));
        bus->Register(SListenType::ADS_VIDEO_FAILED, Handler(&Record<SListenType::ADS_VIDEO_FAILED>));
        bus->Register(SListenType::ADS_VIDEO_FINISHED, Handler(&Record<SListenType::ADS_VIDEO_FINISHED>));
        bus->Register(SListenType::ADS_VIDEO_SKIPED, Handler(&Record<SListenType::ADS_VIDEO_SKIPED>));
        bus->Register(SListenType::ADS_VIDEO_CLOSED, Handler(&Record<SListenType::ADS_VIDEO_CLOSED>));
        bus->Register(SListenType::ADS_VIDEO_REWARDED, Handler(&Record<SListenType::ADS_VIDEO_REWARDED>));
        // Set before the mediation's first frame, as a host would.
        SAdsManager::Instance()->SetAutoShowBanner(autoBanner);
        world.sdk().Init(false);
        world.step();
        return *SAdsManager::Instance();
    }

    static AdsWorld*& current() {
        static AdsWorld* world = nullptr;
        return world;
    }
    template <SListenType T>
    static void Record(const Payload& p) {
        AdsWorld* w = current();
        w->offMain += std::this_thread::get_id() != w->mainThread;
        std::string line = eventName(T);
        if (const bool* b = std::get_if<bool>(&p)) line += *b ? " true" : " false";
        w->events_.push_back(line);
    }

    // Frames until `done` holds, for at most ten seconds of game time (headless, the networks'
    // delays count in game time).
    bool until(const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame)
            world.step();
        return done();
    }

    // Without the banner's, which network A sends whenever its banner loads.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const std::string& e : events_)
            if (e != "banner_loaded") out.push_back(e);
        return out;
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const std::string& line : journal())
            if (line.rfind("label ", 0) == 0) out.push_back(line.substr(6));
        return out;
    }
    tr::GameObject* overlay(const std::string& name) {
        for (tr::GameObject* root : world.engine->scene().roots())
            if (root->name() == name && root->activeSelf() && !root->destroying()) return root;
        return nullptr;
    }

    SdkWorld world;
    std::function<std::unique_ptr<tr::AdNetworkA>(tr::Engine&)> makeA;
    // Off: an engine whose composition root chose no ad networks.
    bool withNetworks = true;
    // Runs between the engine's start and the framework's: what a designer placed in the scene.
    std::function<void(tr::Engine&)> placed;
    std::thread::id mainThread;
    int offMain = 0;
    std::vector<std::string> events_;
};

}  // namespace InHouseSDK::test
