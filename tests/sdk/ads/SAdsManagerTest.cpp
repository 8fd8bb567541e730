// The mediation over the two adapters and the simulated networks: configured orders, the walk
// that asks skipped networks to load, the interstitial chance and pause, the first banner, the
// labels, the events each network sends in order on the main thread, and failed shows.

#include "sdk/ads/SAdsManager.h"

#include <gtest/gtest.h>

#include "platform/assets/Templates.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsWorld.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK::test {
namespace {

// Network A with an interstitial and a video always loaded at once; shows are only counted.
class AlwaysLoadedA final : public tr::AdNetworkA {
  public:
    struct Ad final : tr::AdInterstitialA, tr::AdRewardedA, tr::AdBannerA {
        int* shows;
        explicit Ad(int* counter) : shows(counter) {}
        void setEvents(tr::AdEventsA) override {}
        void load(const tr::AdRequestA&) override {}
        bool isLoaded() const override { return true; }
        void show() override { ++*shows; }
        void hide() override {}
    };
    explicit AlwaysLoadedA(tr::Engine& e) : engine(e) {}
    void setPauseAppWhileAdCovers(bool) override {}
    void setRequestConfiguration(const tr::AdRequestConfigurationA&) override {}
    void initialize(std::function<void()> done) override { done(); }
    std::unique_ptr<tr::AdBannerA> createBanner(const std::string&, tr::AdSizeA, tr::AdPositionA) override {
        return std::make_unique<Ad>(&shows);
    }
    std::unique_ptr<tr::AdInterstitialA> createInterstitial(const std::string&) override {
        return std::make_unique<Ad>(&shows);
    }
    std::unique_ptr<tr::AdRewardedA> createRewarded(const std::string&) override {
        return std::make_unique<Ad>(&shows);
    }
    void runOnMainThread(std::function<void()> action) override {
        engine.mainThread().post(std::move(action));
    }
    tr::Engine& engine;
    int shows = 0;
};

class SAdsManagerTest : public ::testing::Test {
  protected:
    AdsWorld ads;
    void useAlwaysLoadedA() {
        ads.makeA = [](tr::Engine& e) { return std::make_unique<AlwaysLoadedA>(e); };
    }
    int count(const std::string& label) {
        int n = 0;
        for (const std::string& l : ads.labels())
            n += l == label;
        return n;
    }
};

TEST_F(SAdsManagerTest, NetworkKeysAreTrimmedAndLowerCasedAndUnknownKeysSkipped) {
    SAdsManager& m = ads.start(AdsConfig{});
    ASSERT_NE(m.NetAAds(), nullptr);
    ASSERT_NE(m.NetBAds(), nullptr);
    struct Case {
        std::string key;
        IAds* expected;
    } cases[] = {{"neta", m.NetAAds()}, {" NETA ", m.NetAAds()}, {"\tNetB\n", m.NetBAds()},
                 {"netb", m.NetBAds()}, {"net a", nullptr},      {"", nullptr},
                 {"other", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(m.GetAdsByName(c.key), c.expected) << "'" << c.key << "'";
    EXPECT_EQ(m.GetAdsByArray({"x", " NetB", "neta"}), m.NetBAds());
    EXPECT_EQ(m.GetAdsByArray({"x", ""}), nullptr);
}

TEST_F(SAdsManagerTest, ASectionThatIsOffCreatesNoAdapterAndItsKeyIsSkipped) {
    SAdsManager& m = ads.start(AdsConfig{.netB = 0});
    EXPECT_EQ(m.NetBAds(), nullptr);
    EXPECT_EQ(m.GetAdsByName("netb"), nullptr);
    EXPECT_EQ(m.GetAdsByArray({"netb", "neta"}), m.NetAAds());
}

TEST_F(SAdsManagerTest, WithoutAConfigurationNoAdCallDoesAnything) {
    SAdsManager& m = ads.start(std::nullopt, true);
    EXPECT_EQ(ads.world.sdk().Data(), nullptr);
    EXPECT_TRUE(m.DisableAds());
    m.ShowBanner(true);
    m.ShowBanner(false);
    m.HideBanner();
    m.ShowInterstitial(true);
    m.ShowInterstitial(false);
    m.ShowRewardVideo("test");
    EXPECT_FALSE(m.IsReadyBanner());
    EXPECT_FALSE(m.IsReadyIntersitital());
    EXPECT_FALSE(m.IsReadyRewarded());
    EXPECT_EQ(m.GetAdsByName("neta"), nullptr);
    m.OnRequestAds();
    ads.world.seconds(3);
    EXPECT_TRUE(ads.labels().empty());
    EXPECT_TRUE(ads.events().empty());
    EXPECT_EQ(m.RewardCode, "");
}

TEST_F(SAdsManagerTest, AdvertisingOffStillStartsTheAdaptersButLoadsNothing) {
    SAdsManager& m = ads.start(AdsConfig{.isOn = 0});
    ASSERT_NE(m.NetAAds(), nullptr);
    ASSERT_NE(m.NetBAds(), nullptr);
    EXPECT_TRUE(ads.until([&] { return m.NetBAds()->Sdk()->isInitialized(); }));
    ads.world.seconds(1);
    EXPECT_EQ(m.NetAAds()->Interstitial(), nullptr);
    EXPECT_FALSE(m.IsReadyIntersitital());
    EXPECT_FALSE(m.NetBAds()->IsLoadedInterstitial());
    m.ShowInterstitial(false);
    m.ShowRewardVideo("x");
    ads.world.seconds(1);
    EXPECT_TRUE(ads.labels().empty());
}

TEST_F(SAdsManagerTest, WithoutAdNetworksTheAdaptersSayWhyAndShowNothing) {
    std::vector<std::string> warnings;
    int sink = tr::Log::addSink([&](tr::LogLevel level, const std::string& line) {
        if (level == tr::LogLevel::Warning) warnings.push_back(line);
    });
    ads.withNetworks = false;
    SAdsManager& m = ads.start(AdsConfig{}, true);
    ASSERT_NE(m.NetAAds(), nullptr);
    ASSERT_NE(m.NetBAds(), nullptr);
    ads.world.seconds(3);  // past the first banner
    m.ShowInterstitial(false);
    m.ShowRewardVideo("x");
    m.ShowBanner(true);
    ads.world.seconds(1);
    tr::Log::removeSink(sink);
    EXPECT_EQ(m.NetAAds()->Sdk(), nullptr);
    EXPECT_EQ(m.NetBAds()->Sdk(), nullptr);
    EXPECT_FALSE(m.IsReadyIntersitital());
    EXPECT_FALSE(m.IsReadyRewarded());
    EXPECT_TRUE(ads.events().empty());
    EXPECT_TRUE(ads.labels().empty());
    int saidA = 0, saidB = 0;
    for (const std::string& w : warnings) {
        saidA += w.find("no ad network A") != std::string::npos;
        saidB += w.find("no ad network B") != std::string::npos;
    }
    EXPECT_EQ(saidA, 1);  // once, however often it is asked
    EXPECT_EQ(saidB, 1);
}

TEST_F(SAdsManagerTest, TheWalkAsksEveryNetworkItPassesOverToLoad) {
    ads.settingsA.fillRate = 0;  // network A never fills
    SAdsManager& m = ads.start(AdsConfig{.rewardOrder = R"(["neta", "netb"])"});
    AdsNetB* b = m.NetBAds();
    ASSERT_TRUE(ads.until([&] { return b->Sdk()->isInitialized(); }));
    EXPECT_FALSE(b->IsLoadedRewardVideo()) << "network B loads its videos only when passed over";
    EXPECT_FALSE(m.IsReadyRewarded());
    ASSERT_TRUE(ads.until([&] { return b->IsLoadedRewardVideo(); }));
    m.ShowRewardVideo("walk");
    EXPECT_EQ(ads.labels(), std::vector<std::string>{"ads_rw_netb"});
}

TEST_F(SAdsManagerTest, EarlierKeysWinWhenBothAreLoaded) {
    SAdsManager& m = ads.start(AdsConfig{.interOrder = R"(["netb", " NetA "])"});
    ASSERT_TRUE(ads.until([&] { return m.NetAAds()->IsLoadedInterstitial(); }));
    ASSERT_TRUE(ads.until([&] { return m.NetBAds()->Sdk()->isInitialized(); }));
    m.NetBAds()->RequestAdsIntersitial();
    ASSERT_TRUE(ads.until([&] { return m.NetBAds()->IsLoadedInterstitial(); }));
    m.ShowInterstitial(false);
    EXPECT_EQ(ads.labels(), std::vector<std::string>{"ads_in_netb"});
}

TEST_F(SAdsManagerTest, TheFrequencyDrawLetsFPlusOneInAHundredThrough) {
    useAlwaysLoadedA();
    struct Case {
        int frequency;
        int low, high;  // of 1000 requests
    } cases[] = {{100, 1000, 1000}, {99, 1000, 1000}, {-1, 0, 0}, {30, 250, 370}, {0, 0, 30}};
    for (const Case& c : cases) {
        SAdsManager& m =
            ads.start(AdsConfig{.netB = 0, .interOrder = R"(["neta"])", .frequency = c.frequency});
        // No frame runs between the requests, so no pause is in force yet.
        for (int i = 0; i < 1000; ++i)
            m.ShowInterstitial(true);
        int shown = count("ads_in_neta");
        EXPECT_GE(shown, c.low) << c.frequency;
        EXPECT_LE(shown, c.high) << c.frequency;
        journal().clear();
    }
}

TEST_F(SAdsManagerTest, TheSameSeedGivesTheSameDraws) {
    useAlwaysLoadedA();
    std::vector<int> runs;
    for (int run = 0; run < 2; ++run) {
        SAdsManager& m = ads.start(AdsConfig{.netB = 0, .interOrder = R"(["neta"])", .frequency = 50});
        std::string pattern;
        for (int i = 0; i < 64; ++i) {
            size_t before = ads.labels().size();
            m.ShowInterstitial(true);
            pattern += ads.labels().size() > before ? '1' : '0';
        }
        runs.push_back(int(std::hash<std::string>{}(pattern)));
        journal().clear();
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SAdsManagerTest, AnInterstitialPausesInterstitialsForThirtySecondsButNotVideos) {
    useAlwaysLoadedA();
    SAdsManager& m =
        ads.start(AdsConfig{.netB = 0, .interOrder = R"(["neta"])", .rewardOrder = R"(["neta"])"});
    m.ShowInterstitial(false);
    EXPECT_FALSE(m.WaitInterstitialAds()) << "the pause starts at the queue's next drain";
    ads.world.step();
    EXPECT_TRUE(m.WaitInterstitialAds());
    ads.world.seconds(29.9);
    m.ShowInterstitial(false);
    EXPECT_EQ(count("ads_in_neta"), 1);
    m.ShowRewardVideo("code");
    EXPECT_EQ(count("ads_rw_neta"), 1) << "videos are not held back";
    EXPECT_EQ(m.RewardCode, "code");
    ads.world.step();  // the video's own pause starts at 29.9 s + one frame
    ads.world.seconds(0.2);
    m.ShowInterstitial(false);
    EXPECT_EQ(count("ads_in_neta"), 1) << "the later ad's pause is still running at 30.1 s";
    ads.world.seconds(29.8);
    m.ShowInterstitial(false);
    EXPECT_EQ(count("ads_in_neta"), 2) << "and ends 30 s after the later ad";
}

TEST_F(SAdsManagerTest, ThePauseEndsAfterThirtySeconds) {
    useAlwaysLoadedA();
    SAdsManager& m = ads.start(AdsConfig{.netB = 0, .interOrder = R"(["neta"])"});
    m.ShowInterstitial(false);
    ads.world.step();
    ads.world.seconds(29.9);
    m.ShowInterstitial(false);
    EXPECT_EQ(count("ads_in_neta"), 1);
    ads.world.seconds(0.2);
    m.ShowInterstitial(false);
    EXPECT_EQ(count("ads_in_neta"), 2);
}

TEST_F(SAdsManagerTest, TheFirstBannerComesTwoSecondsAfterTheFirstFrame) {
    SAdsManager& m = ads.start(AdsConfig{.position = 0}, true);
    ASSERT_TRUE(ads.until([&] { return m.NetAAds()->IsLoadedBanner(); }));
    double t = ads.world.engine->time().time();
    ASSERT_LT(t, 1.9);
    ads.world.seconds(1.9 - t);
    EXPECT_TRUE(ads.labels().empty());
    EXPECT_EQ(ads.overlay("SIM_AD_BANNER"), nullptr);
    ads.world.seconds(0.2);
    EXPECT_EQ(ads.labels(), std::vector<std::string>{"ads_ba_neta"});
    tr::GameObject* banner = ads.overlay("SIM_AD_BANNER");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->find("Strip")->rect().anchorMin().y, 1) << "position 0 is the top";
    m.HideBanner();
    ads.world.step();
    EXPECT_EQ(ads.overlay("SIM_AD_BANNER"), nullptr);
}

TEST_F(SAdsManagerTest, TheFirstBannerIsShownWhenItLoadsLate) {
    for (double latency : {2.5, 6.0}) {
        AdsWorld late;
        late.settingsA.latency = latency;
        SAdsManager& m = late.start(AdsConfig{}, true);
        late.world.seconds(latency - 0.3);
        EXPECT_EQ(late.overlay("SIM_AD_BANNER"), nullptr) << latency;
        EXPECT_FALSE(m.BannerShown());
        late.world.seconds(0.6);
        EXPECT_NE(late.overlay("SIM_AD_BANNER"), nullptr) << "loaded after " << latency << " s";
        EXPECT_TRUE(m.BannerShown());
        late.world.seconds(1);
        EXPECT_EQ(late.labels(), std::vector<std::string>{"ads_ba_neta"}) << "shown once";
    }
}

TEST_F(SAdsManagerTest, AHideBeforeTheFirstBannerDropsIt) {
    struct Case {
        double hideAt;
        const char* what;
    } cases[] = {{1.0, "before the two seconds"}, {2.2, "after them, while the banner still loads"}};
    for (const Case& c : cases) {
        AdsWorld late;
        late.settingsA.latency = 3;
        SAdsManager& m = late.start(AdsConfig{}, true);
        late.world.seconds(c.hideAt);
        m.HideBanner();
        late.world.seconds(6);
        EXPECT_TRUE(late.labels().empty()) << c.what;
        EXPECT_EQ(late.overlay("SIM_AD_BANNER"), nullptr) << c.what;
        m.ShowBanner(false);
        late.world.step();
        EXPECT_EQ(late.labels(), std::vector<std::string>{"ads_ba_neta"}) << "a later wish shows it";
    }
}

// A layer placed by the reserved inset stands still when the banner comes: the inset is the strip's
// from the first frame while a banner is on its way, and none where no banner will come.
TEST_F(SAdsManagerTest, TheStripIsReservedFromTheFirstFrameOnlyWhileABannerIsExpected) {
    struct Case {
        const char* what;
        AdsConfig config;
        bool autoBanner;
        int hideAtFrame;  // < 0: not hidden
        float reservedAtStart, reservedLater;
    } cases[] = {
        {"the automatic banner, along the bottom", AdsConfig{}, true, -1, 150, 150},
        {"the automatic banner, along the top", AdsConfig{.position = 0}, true, -1, -150, -150},
        {"no automatic banner", AdsConfig{}, false, -1, 0, 0},
        {"advertising off", AdsConfig{.isOn = 0}, true, -1, 0, 0},
        {"no banner networks", AdsConfig{.bannerOrder = "[]"}, true, -1, 0, 0},
        {"hidden before it came", AdsConfig{}, true, 60, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld world;
        SAdsManager& m = world.start(c.config, c.autoBanner);
        EXPECT_FALSE(m.BannerShown());
        EXPECT_EQ(m.BannerInset(150), 0) << "no banner shows yet";
        EXPECT_EQ(m.ReservedBannerInset(150), c.reservedAtStart);
        bool steady = true;
        for (int frame = 0; frame < 180; ++frame) {
            if (frame == c.hideAtFrame) m.HideBanner();
            world.world.step();
            if (c.hideAtFrame < 0) steady &= m.ReservedBannerInset(150) == c.reservedAtStart;
        }
        EXPECT_TRUE(steady) << "the reservation changed on the way";
        EXPECT_EQ(m.ReservedBannerInset(150), c.reservedLater);
        EXPECT_EQ(m.BannerShown(), c.reservedLater != 0);
        if (m.BannerShown()) {
            EXPECT_EQ(m.BannerInset(150), c.reservedLater) << "the banner came";
        }
    }
}

TEST_F(SAdsManagerTest, NetworkBLoadsItsFirstInterstitialAtStart) {
    ads.settingsA.fillRate = 0;  // the first network fills nothing
    SAdsManager& m = ads.start(AdsConfig{});
    ASSERT_TRUE(ads.until([&] { return m.NetBAds()->IsLoadedInterstitial(); }))
        << "loaded before anyone asked";
    m.ShowInterstitial(false);
    EXPECT_EQ(count("ads_in_netb"), 1) << "the first request gets an ad";
}

TEST_F(SAdsManagerTest, NoBannerWhenTheHostSwitchesItOff) {
    ads.start(AdsConfig{}, false);
    ads.world.seconds(3);
    EXPECT_TRUE(ads.labels().empty());
}

TEST_F(SAdsManagerTest, NetworkAInterstitialSendsItsEventsInOrderAndReloads) {
    SAdsManager& m = ads.start(AdsConfig{.interOrder = R"(["neta"])"});
    ASSERT_TRUE(ads.until([&] { return m.IsReadyIntersitital(); }));
    m.ShowInterstitial(false);
    EXPECT_FALSE(m.NetAAds()->IsLoadedInterstitial()) << "a shown ad is used up";
    ASSERT_TRUE(ads.until([&] { return !ads.events().empty(); }));
    EXPECT_NE(ads.overlay("SIM_AD_INTERSTITIAL"), nullptr);
    ads.world.seconds(3.1);  // closes by itself when headless
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 2; }));
    EXPECT_EQ(ads.events(), (std::vector<std::string>{"inter_show", "inter_close"}));
    EXPECT_EQ(ads.overlay("SIM_AD_INTERSTITIAL"), nullptr);
    EXPECT_TRUE(ads.until([&] { return m.NetAAds()->IsLoadedInterstitial(); })) << "reloaded after close";
    EXPECT_EQ(ads.offMain, 0);
    EXPECT_EQ(ads.labels(), std::vector<std::string>{"ads_in_neta"});
}

TEST_F(SAdsManagerTest, NetworkAVideoWatchedToTheEnd) {
    SAdsManager& m = ads.start(AdsConfig{.rewardOrder = R"(["neta"])"});
    ASSERT_TRUE(ads.until([&] { return m.IsReadyRewarded(); }));
    m.ShowRewardVideo("VIDEO_REWARDED_CODE_DAILY");
    EXPECT_EQ(m.RewardCode, "VIDEO_REWARDED_CODE_DAILY");
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 4; }));
    EXPECT_EQ(ads.events(), (std::vector<std::string>{"video_showing", "video_finished", "video_closed",
                                                      "video_rewarded true"}));
    EXPECT_TRUE(ads.until([&] { return m.NetAAds()->IsLoadedRewardVideo(); }));
    EXPECT_EQ(ads.offMain, 0);
}

TEST_F(SAdsManagerTest, NetworkBVideoSkippedAndCompleted) {
    SAdsManager& m = ads.start(AdsConfig{.netA = 0, .rewardOrder = R"(["netb"])"});
    ASSERT_TRUE(ads.until([&] { return m.IsReadyRewarded(); }));
    m.ShowRewardVideo("first");
    ASSERT_TRUE(ads.until([&] { return ads.overlay("SIM_AD_REWARDED") != nullptr; }));
    ads.world.seconds(0.5);
    tr::GameObject* skip = ads.overlay("SIM_AD_REWARDED")->find("ButtonSkip");
    ASSERT_NE(skip, nullptr);
    ads.world.tap(ads.world.centreOf(*skip));
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 4; }));
    EXPECT_EQ(ads.events(), (std::vector<std::string>{"video_showing", "video_skipped",
                                                      "video_rewarded false", "video_closed"}));
    ads.events_.clear();
    ASSERT_TRUE(ads.until([&] { return m.IsReadyRewarded(); })) << "reloaded after close";
    m.ShowRewardVideo("second");
    ads.world.seconds(3.1);
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 4; }));
    EXPECT_EQ(ads.events(), (std::vector<std::string>{"video_showing", "video_finished",
                                                      "video_rewarded true", "video_closed"}));
    EXPECT_EQ(ads.offMain, 0);
    EXPECT_EQ(ads.labels(), (std::vector<std::string>{"ads_rw_netb", "ads_rw_netb"}));
}

TEST_F(SAdsManagerTest, NetworkBInterstitialClosesAndReloads) {
    SAdsManager& m = ads.start(AdsConfig{.netA = 0, .interOrder = R"(["netb"])"});
    ASSERT_TRUE(ads.until([&] { return m.IsReadyIntersitital(); }));
    m.ShowInterstitial(false);
    ads.world.seconds(3.1);
    ASSERT_TRUE(ads.until([&] { return ads.events().size() >= 2; }));
    EXPECT_EQ(ads.events(), (std::vector<std::string>{"inter_show", "inter_close"}));
    EXPECT_TRUE(ads.until([&] { return m.NetBAds()->IsLoadedInterstitial(); }));
}

TEST_F(SAdsManagerTest, AFailedShowClearsTheLoadedFlagAndReloads) {
    ads.settingsA.showFailRate = 1;
    ads.settingsB.showFailRate = 1;
    // A reload that takes a moment, so the cleared flag can be seen before the new ad arrives.
    ads.settingsB.latency = 0.3;
    SAdsManager& m = ads.start(AdsConfig{.interOrder = R"(["netb"])", .rewardOrder = R"(["neta"])"});
    ASSERT_TRUE(ads.until([&] { return m.IsReadyIntersitital() && m.IsReadyRewarded(); }));

    m.ShowInterstitial(false);
    ASSERT_TRUE(ads.until([&] { return !m.NetBAds()->IsLoadedInterstitial(); }));
    EXPECT_TRUE(ads.until([&] { return m.NetBAds()->IsLoadedInterstitial(); })) << "a new one was asked for";

    m.ShowRewardVideo("x");
    ASSERT_TRUE(ads.until([&] { return !ads.events().empty(); }));
    EXPECT_EQ(ads.events(), std::vector<std::string>{"video_failed"});
    EXPECT_TRUE(ads.until([&] { return m.NetAAds()->IsLoadedRewardVideo(); }));
    EXPECT_EQ(ads.overlay("SIM_AD_INTERSTITIAL"), nullptr);
    EXPECT_EQ(ads.overlay("SIM_AD_REWARDED"), nullptr);
}

TEST_F(SAdsManagerTest, TestModeWritesTheTestIdsIntoTheConfiguration) {
    SAdsManager& m = ads.start(AdsConfig{});
    AdsNetA* a = m.NetAAds();
    EXPECT_EQ(a->Data()->AppID, "neta-app") << "trimmed";
    EXPECT_EQ(a->Data()->BannerID, "neta-banner");
    EXPECT_EQ(m.NetBAds()->Data()->IntersitialID, "netb_inter");
    a->isTest = true;
    a->Init();
    EXPECT_EQ(ads.world.sdk().Data()->AdsModel.NetA.InterstitialID, AdsNetA::TEST_INTERSTITIAL_ID);
    EXPECT_EQ(a->Data()->RewardedID, AdsNetA::TEST_REWARDED_ID);
    EXPECT_EQ(a->createAdRequest().keywords, std::vector<std::string>{AdsNetA::TEST_KEYWORD});
}

TEST_F(SAdsManagerTest, ADesignerPlacedAdapterBesideAPlacedMediationStartsInTestMode) {
    ads.placed = [](tr::Engine& engine) {
        tr::Json placed = tr::Json::parse(R"({"name": "Ads", "components": [{"type": "SAdsManager"},
            {"type": "AdsNetA", "isTest": true, "testDeviceId": "PHONE-7"}]})");
        tr::TemplateResult made = engine.templates().instantiate(placed, "Ads");
        ASSERT_TRUE(made) << made.error;
    };
    SAdsManager& m = ads.start(AdsConfig{});
    ASSERT_EQ(m.gameObject().name(), "Ads");
    AdsNetA* a = m.NetAAds();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isTest);
    EXPECT_EQ(a->testDeviceId, "PHONE-7");
    EXPECT_EQ(a->Data()->InterstitialID, AdsNetA::TEST_INTERSTITIAL_ID);
}

}  // namespace
}  // namespace InHouseSDK::test
