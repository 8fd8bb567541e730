// The simulated ad networks: their settings file, fill rate, latency and failure kinds, answers on
// the worker thread, a shown ad used up, and full-screen ads that close by themselves headless.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/services/SimAdNetwork.h"
#include "platform/services/SimAdNetworkA.h"
#include "platform/services/SimAdNetworkB.h"
#include "platform/services/SimAdNetworks.h"
#include "platform/services/SimAdSettings.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

// Each row is parsed as network "neta", so a value inside the "neta" object beats the same key at
// the top level: latency 0.1 outside and 0.7 inside gives 0.7. A "netb" object changes nothing
// here. A value that is out of range or of the wrong type falls back on its own, so fillRate 2
// ends as 1.0, while text that is not JSON leaves the four defaults.
TEST(SimAdSettingsTest, ReadsTheDocumentAndKeepsDefaultsForBadValues) {
    struct Case {
        const char* json;
        double fill, latency, autoClose;
        SimAdFailure failure;
    } cases[] = {
        {"{}", 1.0, 0.5, 3.0, SimAdFailure::NoFill},
        {R"({"fillRate": 0.25, "latency": 0.1, "failure": "network-error"})", 0.25, 0.1, 3.0,
         SimAdFailure::NetworkError},
        {R"({"latency": 0.1, "neta": {"latency": 0.7, "fillRate": 0}})", 0.0, 0.7, 3.0, SimAdFailure::NoFill},
        {R"({"netb": {"latency": 0.9}})", 1.0, 0.5, 3.0, SimAdFailure::NoFill},
        {R"({"fillRate": 2, "latency": -1, "autoClose": "soon", "failure": "gone"})", 1.0, 0.5, 3.0,
         SimAdFailure::NoFill},
        {"not json", 1.0, 0.5, 3.0, SimAdFailure::NoFill},
        {R"({"autoClose": 1.5, "failure": "internal-error"})", 1.0, 0.5, 1.5, SimAdFailure::InternalError},
    };
    for (const Case& c : cases) {
        SimAdSettings s = SimAdSettings::parse(c.json, "neta");
        EXPECT_DOUBLE_EQ(s.fillRate, c.fill) << c.json;
        EXPECT_DOUBLE_EQ(s.latency, c.latency) << c.json;
        EXPECT_DOUBLE_EQ(s.autoClose, c.autoClose) << c.json;
        EXPECT_EQ(s.failure, c.failure) << c.json;
    }
}

// The first load runs before the file exists and must still give the default latency of 0.5. The
// later loads happen after the write, so 0.05 for "netb" shows that load reads the folder again on
// each call. The value sits in the "netb" object, so "neta" stays at 0.5.
TEST(SimAdSettingsTest, LoadsFromTheDataFolderWhenPresent) {
    Engine engine;
    EXPECT_DOUBLE_EQ(SimAdSettings::load(engine.paths().dataDir(), "netb").latency, 0.5);
    ASSERT_TRUE(writeFileAtomic(engine.paths().dataDir() / "ads-sim.json", R"({"netb": {"latency": 0.05}})"));
    EXPECT_DOUBLE_EQ(SimAdSettings::load(engine.paths().dataDir(), "netb").latency, 0.05);
    EXPECT_DOUBLE_EQ(SimAdSettings::load(engine.paths().dataDir(), "neta").latency, 0.5);
}

// The log's warnings and errors while it lives.
struct LoggedProblems {
    std::vector<std::string> lines;
    // The sink is registered by a member initializer, after `lines` has been built, so a message
    // that arrives at once finds a live vector. The lambda keeps `this`, so the object has to stay
    // where it was created: a copy would remove the same sink a second time and gather nothing
    // itself.
    int sink = Log::addSink([this](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning || level == LogLevel::Error) lines.push_back(text);
    });
    LoggedProblems() { Log::setEnabled(true); }
    // The destructor body runs before the members are destroyed, so the sink is gone before
    // `lines` is.
    ~LoggedProblems() { Log::removeSink(sink); }
};

// Both networks share one reading of the file: what is wrong with it is told once.
TEST(SimAdSettingsTest, ABrokenFileIsReportedOnceForBothNetworksAndSaysWhatIsWrong) {
    struct Case {
        const char* json;
        std::vector<std::string> problems;
    } cases[] = {
        {"1e999",
         {"ads-sim.json is not valid JSON (number overflow parsing '1e999'); the simulated ad networks use "
          "their defaults"}},
        {R"({"latency": -1e999})",
         {"ads-sim.json is not valid JSON (number overflow parsing '-1e999'); the simulated ad networks use "
          "their defaults"}},
        {R"({"latency": 0.1,)",
         {"ads-sim.json is not valid JSON (parse error at line 1, column 17: syntax error while parsing object "
          "key - unexpected end of input; expected string literal); the simulated ad networks use their defaults"}},
        {"[1, 2]", {"ads-sim.json is not a JSON object; the simulated ad networks use their defaults"}},
        {R"({"latency": -1, "fillRate": 2, "netb": {"seed": -4}})",
         {"ads-sim.json: latency is not a number of seconds; the default is kept",
          "ads-sim.json: fillRate is not a share from 0 to 1; the default is kept",
          "ads-sim.json: seed is not a whole number; the default is kept"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        ASSERT_TRUE(writeFileAtomic(engine.paths().dataDir() / "ads-sim.json", c.json));
        // The factories are made anew for each row, so a reading of the file shared between the
        // two networks cannot carry over into the next row.
        AdNetworks networks = simulatedAdNetworks();
        // Listening starts after the engine is up and the file is written, so the list holds what
        // creating the two networks logs and nothing from the setup.
        LoggedProblems log;
        auto a = networks.networkA(engine);
        auto b = networks.networkB(engine);
        // The whole list is compared, so a problem told twice, left out or told in another order
        // fails. In the last row the seed of -4 belongs to "netb" alone, yet it is expected once,
        // after the two shared values.
        EXPECT_EQ(log.lines, c.problems) << c.json;
    }
}

// Shared and own values are mixed per field. Network A takes its own latency of 0.7 and the shared
// fill rate of 0.5, and network B takes the shared latency of 0.1 and its own fill rate of 0.
TEST(SimAdSettingsTest, EachNetworkGetsTheSharedValuesAndItsOwn) {
    Engine engine;
    ASSERT_TRUE(writeFileAtomic(engine.paths().dataDir() / "ads-sim.json",
                                R"({"latency": 0.1, "fillRate": 0.5, "neta": {"latency": 0.7}, "netb": {"fillRate": 0}})"));
    AdNetworks networks = simulatedAdNetworks();
    auto a = networks.networkA(engine);
    auto b = networks.networkB(engine);
    // The factories return the networks' interfaces, so the cast is needed to reach core() and its
    // settings. A cast to a reference throws when the object is of another type, which fails the
    // test before a wrong object is read.
    SimAdNetwork& simA = dynamic_cast<SimAdNetworkA&>(*a).core();
    SimAdNetwork& simB = dynamic_cast<SimAdNetworkB&>(*b).core();
    EXPECT_DOUBLE_EQ(simA.settings().latency, 0.7);
    EXPECT_DOUBLE_EQ(simA.settings().fillRate, 0.5);
    EXPECT_DOUBLE_EQ(simB.settings().latency, 0.1);
    EXPECT_DOUBLE_EQ(simB.settings().fillRate, 0.0);
    // Another engine reads the file as it is then.
    Engine later;
    ASSERT_TRUE(writeFileAtomic(later.paths().dataDir() / "ads-sim.json", R"({"latency": 0.3})"));
    EXPECT_DOUBLE_EQ(dynamic_cast<SimAdNetworkB&>(*networks.networkB(later)).core().settings().latency, 0.3);
}

// Records network B's callbacks with the thread they came on.
struct Recorder : InitListenerB, LoadListenerB, ShowListenerB {
    // Guards `lines`: callbacks append on the worker thread while the test reads on its own.
    std::mutex lock;
    std::vector<std::string> lines;
    std::atomic<int> offMain{0};
    // Taken when the recorder is built, so it has to be built on the thread that steps the engine;
    // calls from any other thread count in `offMain`.
    std::thread::id main = std::this_thread::get_id();
    void add(std::string line) {
        // The comparison adds 0 or 1. It is counted before the line is stored under the lock, so a
        // test that has seen the line through got() also sees its count.
        offMain += std::this_thread::get_id() != main;
        std::lock_guard guard(lock);
        lines.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so the caller can walk it while the worker goes on
    // adding lines.
    std::vector<std::string> got() {
        std::lock_guard guard(lock);
        return lines;
    }
    void OnSdkInitComplete() override { add("init"); }
    void OnSdkInitFailed(InitErrorB e, const std::string&) override {
        add(std::string("init failed ") + initErrorName(e));
    }
    void OnPlacementLoaded(const std::string& id) override { add("loaded " + id); }
    void OnPlacementLoadFailed(const std::string& id, LoadErrorB e, const std::string& m) override {
        add("load failed " + id + " " + std::to_string(int(e)) + " " + m);
    }
    void OnPlacementShowFailed(const std::string& id, ShowErrorB e, const std::string&) override {
        add("show failed " + id + " " + std::to_string(int(e)));
    }
    void OnPlacementShowStart(const std::string& id) override { add("start " + id); }
    void OnPlacementShowClick(const std::string& id) override { add("click " + id); }
    void OnPlacementShowComplete(const std::string& id, ShowCompletionB s) override {
        add("complete " + id + " " + std::to_string(int(s)));
    }
};

// A network created in a test body is destroyed before these members, so the recorder and the
// engine it was given outlive it. The UI is built over the engine and therefore comes after it.
class SimAdNetworkTest : public ::testing::Test {
  protected:
    Engine engine;
    UiSystem ui{engine};
    Recorder rec;

    // Only the two answer delays are removed. The fill rate and autoClose keep their defaults,
    // which is why loads succeed unless a test changes the rate, and why a shown ad stays up for 3
    // seconds.
    SimAdSettings fast() {
        SimAdSettings s;
        s.initDelay = 0;
        s.latency = 0;
        return s;
    }
    // Frames until `done` holds, for at most ten seconds of game time: headless, the networks'
    // delays count in game time, so nothing here waits for the machine.
    bool until(const std::function<bool()>& done) {
        // The condition is tested before each step, so nothing is stepped when it already holds.
        // At 60 frames a second, 600 frames make the ten seconds.
        for (int frame = 0; frame < 600 && !done(); ++frame)
            engine.step();
        // Asked once more because the last step may have fulfilled it; after a timeout this gives
        // false and the caller's ASSERT_TRUE stops the test.
        return done();
    }
    size_t count() { return rec.got().size(); }
    // An object that is hidden or already on its way out counts as absent, so a null result means
    // that no live screen of that name is up.
    GameObject* root(const std::string& name) {
        for (GameObject* r : engine.scene().roots())
            if (r->name() == name && r->activeSelf() && !r->destroying()) return r;
        return nullptr;
    }
};

TEST_F(SimAdNetworkTest, LoadsFillOrFailWithTheConfiguredKindOnTheWorkerThread) {
    SimAdSettings s = fast();
    s.fillRate = 0;
    s.failure = SimAdFailure::NetworkError;
    SimAdNetworkB net(engine, s);
    net.initialize("1", false, &rec);
    // The start has to be heard before loading, since a load on a network that has not started is
    // refused with a different message.
    ASSERT_TRUE(until([&] { return count() == 1; }));
    net.load("inter", &rec);
    ASSERT_TRUE(until([&] { return count() == 2; }));
    // The configured kind shows up twice: network B reports NetworkError as its own Timeout code,
    // and the message carries the name used in the settings file.
    EXPECT_EQ(rec.got()[1],
              "load failed inter " + std::to_string(int(LoadErrorB::Timeout)) + " network-error");
    EXPECT_EQ(rec.offMain, 2);
}

TEST_F(SimAdNetworkTest, AFillRateBetweenGivesSomeOfEach) {
    SimAdSettings s = fast();
    s.fillRate = 0.5;
    SimAdNetworkB net(engine, s);
    net.initialize("1", false, &rec);
    ASSERT_TRUE(until([&] { return count() == 1; }));
    for (int i = 0; i < 200; ++i)
        net.load("p" + std::to_string(i), &rec);
    // One line for the start and one for each of the 200 loads.
    ASSERT_TRUE(until([&] { return count() == 201; }));
    int filled = 0;
    for (const std::string& l : rec.got())
        filled += l.rfind("loaded ", 0) == 0;
    // With independent draws about 100 of 200 loads fill, with a standard deviation near 7, so the
    // limits of 60 and 140 lie more than five deviations away and chance hardly ever crosses them.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(SimAdNetworkTest, AnswersWaitForTheStartAndTheLatency) {
    SimAdSettings s = fast();
    s.initDelay = 0.2;
    s.latency = 0.2;
    SimAdNetworkB net(engine, s);
    net.initialize("1", false, &rec);
    EXPECT_FALSE(net.isInitialized());
    // A load before the start is not held back until the network is ready. It is answered with a
    // failure, and that answer comes ahead of "init", which is due only after 0.2 s.
    net.load("early", &rec);
    ASSERT_TRUE(until([&] { return count() == 1; }));
    EXPECT_EQ(rec.got()[0], "load failed early 0 the network has not started");
    ASSERT_TRUE(until([&] { return net.isInitialized(); }));
    net.load("inter", &rec);
    // A frame is a sixtieth of a second and the latency of 0.2 s is about twelve of them, so the
    // count must still be 2: the early failure and the start.
    engine.step();
    EXPECT_EQ(count(), 2u) << "not answered within a frame";
    ASSERT_TRUE(until([&] { return count() == 3; }));
    EXPECT_EQ(rec.got()[2], "loaded inter");
}

TEST_F(SimAdNetworkTest, HeadlessAnswersComeAtTheirGameMomentOnTheWorkerThread) {
    const struct { double initDelay, latency; } cases[] = {{0.2, 0.5}, {0, 1.0}, {0.5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.initDelay) + " " + std::to_string(c.latency));
        // A recorder for each case keeps the line counts starting at zero. It is declared before
        // the network, so it is destroyed after it.
        Recorder heard;
        SimAdSettings s = fast();
        s.initDelay = c.initDelay;
        s.latency = c.latency;
        SimAdNetworkB net(engine, s);
        auto framesUntil = [&](size_t lines) {
            int frames = 0;
            // The limit turns a missing answer into a count of 600, which fails the comparison
            // instead of looping forever.
            while (heard.got().size() < lines && frames < 600) {
                engine.step();
                ++frames;
            }
            return frames;
        };
        auto framesFor = [](double seconds) { return int(seconds * 60 + 0.5); };
        net.initialize("1", false, &heard);
        // A delay of 0.2 s gives int(12.5), so 12 frames. A delay of 0 still needs a step before
        // its answer is seen, hence the minimum of 1, and one frame either way is allowed.
        EXPECT_NEAR(framesUntil(1), std::max(framesFor(c.initDelay), 1), 1);
        net.load("inter", &heard);
        EXPECT_NEAR(framesUntil(2), std::max(framesFor(c.latency), 1), 1);
        EXPECT_EQ(heard.got(), (std::vector<std::string>{"init", "loaded inter"}));
        EXPECT_EQ(heard.offMain, 2);
    }
}

TEST_F(SimAdNetworkTest, AFailedStartIsReported) {
    SimAdSettings s = fast();
    // The failure has to reach the listener as a callback and must leave isInitialized() false, so
    // that a game can tell it from a start still under way.
    s.initFails = true;
    SimAdNetworkB net(engine, s);
    net.initialize("1", false, &rec);
    ASSERT_TRUE(until([&] { return count() == 1; }));
    EXPECT_EQ(rec.got()[0], "init failed INTERNAL_ERROR");
    EXPECT_FALSE(net.isInitialized());
}

TEST_F(SimAdNetworkTest, AShownAdIsUsedUpAndClosesByItselfHeadless) {
    SimAdNetworkB net(engine, fast());
    net.initialize("1", false, &rec);
    ASSERT_TRUE(until([&] { return net.isInitialized(); }));
    net.load("inter", &rec);
    ASSERT_TRUE(until([&] { return count() == 2; }));
    net.show("inter", &rec);
    // The moment of the show, from which the closing time is measured; the frames spent waiting
    // for callbacks below count towards the 3 seconds.
    double opened = engine.time().time();
    ASSERT_NE(root("SIM_AD_INTERSTITIAL"), nullptr);
    EXPECT_NE(root("SIM_AD_INTERSTITIAL")->find("Source"), nullptr);
    net.show("inter", &rec);  // used up
    // By now the lines are the start, the load, the opening of the ad and the refusal of the
    // second show.
    ASSERT_TRUE(until([&] { return count() == 4; }));
    // The default autoClose of 3.0 s is bracketed: the screen is up at 2.9 s and gone at 3.1 s,
    // about six frames on either side.
    while (engine.time().time() - opened < 2.9)
        engine.step();
    EXPECT_NE(root("SIM_AD_INTERSTITIAL"), nullptr) << "still up before 3 s of game time";
    while (engine.time().time() - opened < 3.1)
        engine.step();
    EXPECT_EQ(root("SIM_AD_INTERSTITIAL"), nullptr);
    // The completion is delivered on the worker thread, so it may be recorded a little after the
    // screen has gone.
    ASSERT_TRUE(until([&] { return count() == 5; }));
    std::vector<std::string> got = rec.got();
    EXPECT_EQ(got[2], "start inter");
    // The reason for a refusal depends on the moment: AlreadyShowing while the ad is up, and
    // NotReady after it has closed, because the one load was spent on the first show.
    EXPECT_EQ(got[3], "show failed inter " + std::to_string(int(ShowErrorB::AlreadyShowing)));
    EXPECT_EQ(got[4], "complete inter 1");
    net.show("inter", &rec);
    ASSERT_TRUE(until([&] { return count() == 6; }));
    EXPECT_EQ(rec.got()[5], "show failed inter " + std::to_string(int(ShowErrorB::NotReady)));
}

TEST_F(SimAdNetworkTest, NetworkARewardedVideoEarnsItsRewardThenCloses) {
    SimAdNetworkA net(engine, fast());
    // Atomic because the callback sets it away from the thread that steps the engine and polls it.
    std::atomic<bool> started{false};
    net.initialize([&] { started = true; });
    ASSERT_TRUE(until([&] { return started.load(); }));
    std::unique_ptr<AdRewardedA> video = net.createRewarded("unit-r");
    AdEventsA events;
    events.loaded = [&] { rec.add("loaded"); };
    events.opening = [&] { rec.add("opening"); };
    events.earnedReward = [&] { rec.add("reward"); };
    events.closed = [&] { rec.add("closed"); };
    // The events are set before load(), so that even an answer without latency finds its handler.
    video->setEvents(events);
    video->load({});
    ASSERT_TRUE(until([&] { return video->isLoaded(); }));
    video->show();
    // show() uses the ad up within the call, and its screen is in the scene without a further
    // step.
    EXPECT_FALSE(video->isLoaded());
    GameObject* screen = root("SIM_AD_REWARDED");
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->find("Progress"), nullptr);
    // The screen closes by itself, so waiting for four lines covers the reward and the closing
    // too. The order checked next has the reward before the close.
    ASSERT_TRUE(until([&] { return count() == 4; }));
    EXPECT_EQ(rec.got(), (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_EQ(rec.offMain, 4);
}

TEST_F(SimAdNetworkTest, ADestroyedAdObjectHearsNoMoreOfItsLoad) {
    SimAdSettings s = fast();
    s.latency = 0.05;
    SimAdNetworkA net(engine, s);
    std::atomic<bool> started{false};
    net.initialize([&] { started = true; });
    ASSERT_TRUE(until([&] { return started.load(); }));
    std::unique_ptr<AdInterstitialA> ad = net.createInterstitial("unit-i");
    AdEventsA events;
    events.loaded = [&] { rec.add("loaded"); };
    ad->setEvents(events);
    ad->load({});
    // The ad goes while its answer, due after 0.05 s or three frames, is still pending. The second
    // ad uses the same unit and the same handlers, so an answer meant for the first would add a
    // second "loaded" line.
    ad.reset();
    std::unique_ptr<AdInterstitialA> next = net.createInterstitial("unit-i");
    next->setEvents(events);
    next->load({});
    ASSERT_TRUE(until([&] { return next->isLoaded(); }));
    // Ten further frames are about 0.17 s, well past the latency, so a late answer has time to
    // show up before the count is taken.
    for (int i = 0; i < 10; ++i)
        engine.step();
    EXPECT_EQ(count(), 1u);
}

TEST_F(SimAdNetworkTest, TheBannerStripSitsAtItsPosition) {
    SimAdNetworkB net(engine, fast());
    net.initialize("1", false, &rec);
    ASSERT_TRUE(until([&] { return net.isInitialized(); }));
    std::atomic<int> loaded{0};
    net.loadBanner(
        "b", [&] { ++loaded; }, nullptr);
    ASSERT_TRUE(until([&] { return loaded == 1; }));
    for (auto [position, top] :
         {std::pair{BannerPositionB::TopCenter, 1.0f}, {BannerPositionB::BottomCenter, 0.0f}}) {
        net.setBannerPosition(position);
        // The strip is shown a second time without being hidden first, so a changed position has
        // to take effect on a banner that is already up.
        net.showBanner("b", nullptr, nullptr, nullptr);
        engine.step();
        GameObject* banner = root("SIM_AD_BANNER");
        ASSERT_NE(banner, nullptr);
        // The anchor runs from 0 at the bottom edge to 1 at the top edge.
        EXPECT_EQ(banner->find("Strip")->rect().anchorMin().y, top);
    }
    net.hideBanner();
    engine.step();
    EXPECT_EQ(root("SIM_AD_BANNER"), nullptr);
}

}  // namespace
}  // namespace tr
