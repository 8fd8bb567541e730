#pragma once
// The daily reward's device: a framework start with a fixed wall clock, network A of the ad
// mediation answering at once (a video that pays when shown, interstitials counted), and the
// popup made from its template the way a host makes it. Sounds, labels and granted amounts go to
// the framework tests' journal.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdNetworks.h"
#include "sdk/ads/AdsNetA.h"
#include "sdk/ads/AdsNetB.h"
#include "sdk/ads/AdsWorld.h"
#include "sdk/ads/SAdsManager.h"
#include "sdk/core/SdkWorld.h"
#include "sdk/popups/DailyReward.h"
#include "sdk/popups/GetRewardPopup.h"

namespace InHouseSDK::test {

constexpr std::int64_t kNewYear2026 = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kHour = 3600000;

// Network A with every ad loaded at once; a shown video opens, pays and closes at once.
class InstantNetA final : public tr::AdNetworkA {
  public:
    struct Counts {
        int interstitials = 0;
        int videos = 0;
    };
    struct Ad final : tr::AdInterstitialA, tr::AdRewardedA, tr::AdBannerA {
        Counts* counts;
        bool video;
        tr::AdEventsA events;
        Ad(Counts* c, bool isVideo) : counts(c), video(isVideo) {}
        void setEvents(tr::AdEventsA e) override { events = std::move(e); }
        void load(const tr::AdRequestA&) override {}
        bool isLoaded() const override { return true; }
        void show() override {
            ++(video ? counts->videos : counts->interstitials);
            if (events.opening) events.opening();
            if (video && events.earnedReward) events.earnedReward();
            if (events.closed) events.closed();
        }
        void hide() override {}
    };
    InstantNetA(tr::Engine& e, Counts* c) : engine(e), counts(c) {}
    void setPauseAppWhileAdCovers(bool) override {}
    void setRequestConfiguration(const tr::AdRequestConfigurationA&) override {}
    void initialize(std::function<void()> done) override { done(); }
    std::unique_ptr<tr::AdBannerA> createBanner(const std::string&, tr::AdSizeA, tr::AdPositionA) override {
        return std::make_unique<Ad>(counts, false);
    }
    std::unique_ptr<tr::AdInterstitialA> createInterstitial(const std::string&) override {
        return std::make_unique<Ad>(counts, false);
    }
    std::unique_ptr<tr::AdRewardedA> createRewarded(const std::string&) override {
        return std::make_unique<Ad>(counts, true);
    }
    void runOnMainThread(std::function<void()> action) override {
        engine.mainThread().post(std::move(action));
    }

    tr::Engine& engine;
    Counts* counts;
};

class RewardWorld {
  public:
    static constexpr const char* kPopup = "SDK_DAILY_REWARD";

    ~RewardWorld() {
        world.stop();
        SAudioHook::UnboxRewardSound = nullptr;
        SAudioHook::GetRewardSound = nullptr;
    }

    // One app start at `clock` with network A's ads on (or none), in English or Vietnamese.
    SManager& start(std::int64_t clock = kNewYear2026, bool withAds = true, int applyLang = 1) {
        std::string doc = Config{.applyLang = applyLang}.json();
        if (withAds) {
            AdsConfig config;
            config.netB = 0;
            config.bannerOrder = R"(["neta"])";
            config.interOrder = R"(["neta"])";
            config.rewardOrder = R"(["neta"])";
            doc.pop_back();
            doc += ", " + config.json() + "}";
        }
        fs::path remote = world.data() / "data/config/config_app_remote-android.json";
        fs::create_directories(remote.parent_path());
        std::ofstream(remote) << doc;
        SManager& sdk = world.start(false);
        // Network A answers at once; network B stays as the desktop has it.
        world.engine->services().get<tr::AdNetworks>()->networkA = [this](tr::Engine& e) {
            return std::unique_ptr<tr::AdNetworkA>(std::make_unique<InstantNetA>(e, &ads));
        };
        world.engine->time().setWallClock(clock);
        SListenerManager::Instance()->Register(
            SListenType::FINISHED_DAILY_REWARD, Handler(+[](const Payload& p) {
                journal().push_back("granted " + std::to_string(std::get<std::int32_t>(p)));
            }));
        SAudioHook::UnboxRewardSound = [] { journal().push_back("sound unbox"); };
        SAudioHook::GetRewardSound = [] { journal().push_back("sound reward"); };
        SAdsManager::Instance()->SetAutoShowBanner(false);
        sdk.Init(false);
        world.step();
        // No pause after a full-screen ad: every interstitial request is seen.
        SAdsManager::Instance()->TIME_WAIT_INTER = 0;
        journal().clear();
        return sdk;
    }

    DailyReward& open() {
        DailyReward* popup = DailyReward::Create();
        EXPECT_NE(popup, nullptr);
        world.step();
        return *popup;
    }
    GetRewardPopup& reveal(DailyReward& popup) { return *popup.pReward->getComponent<GetRewardPopup>(); }

    void setClock(std::int64_t unixMillis) { world.engine->time().setWallClock(unixMillis); }
    std::int64_t clock() { return world.engine->time().wallMillis(); }
    void press(const std::string& path) { world.press(std::string(kPopup) + "/" + path); }
    void claimFree() { press("Panel/Daily/ButtonDaily"); }
    // Long enough for the longest reveal (50 counted), and the queued last step.
    void waitReveal() { world.seconds(4.5); }

    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : journal())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    std::string stored() { return world.prefs().getString(SConstant::PLAY_PREF_DAILY_TIME, "<absent>"); }

    SdkWorld world;
    InstantNetA::Counts ads;
};

}  // namespace InHouseSDK::test
