/*
 * Drives the analytics manager on a headless desktop engine and checks what ends up in its events
 * file. A label enters through a direct Record call or a broadcast on the listener bus, gets its
 * final name, and is held until the service reports ready some frames later, when the held labels
 * are written after the login event. Tests therefore call create(), step the engine until ready,
 * and then read the file back as JSON lines. The remaining cases make the service or its file
 * unavailable and check that labels are dropped without an exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/bus/ListenerManager.h"
#include "foundation/bus/SListenerManager.h"
#include "game/AnalyticManager.h"
#include "platform/DesktopEngine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/FileAnalyticsSink.h"

namespace tap_race {
namespace {

using InHouseSDK::Payload;
using InHouseSDK::SListenerManager;
using InHouseSDK::SListenType;

std::int64_t nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The listener is a plain function with no state of its own, so the count lives at file level. The
// fixture's constructor resets it, otherwise a count from an earlier test would carry over.
int analyticsInited = 0;
void countInited(const Payload&) {
    ++analyticsInited;
}

// The analytics manager on a headless engine, initialised but before its first frame.
class AnalyticsRun : public ::testing::Test {
  protected:
    // The engine member is already constructed when this body runs. The listener is registered
    // here, ahead of create(), so the ready event cannot fire before anyone counts it.
    AnalyticsRun() {
        analyticsInited = 0;
        ListenerManager::Instance()->Register(ListenType::ANALYTICS_INITED, countInited);
    }

    AnalyticManager& create() {
        manager = AnalyticManager::Instance();
        manager->Init(false);
        return *manager;
    }
    // Steps until the manager is ready (at most `limit` frames); the frames it took.
    int stepUntilReady(int limit = 10) {
        int frames = 0;
        // A manager that never gets ready ends the loop at the limit, so a return value equal to
        // the limit does not by itself prove readiness. The manager pointer is null until create()
        // has run, so that call must come first.
        while (!manager->IsAnalyticsReady() && frames < limit) {
            engine.step();
            ++frames;
        }
        return frames;
    }
    std::filesystem::path eventsFile() { return engine.paths().dataDir() / "analytics" / "events.jsonl"; }
    std::vector<nlohmann::json> lines() {
        std::vector<nlohmann::json> out;
        // The file is opened afresh on each call and so shows what has been written up to now. If
        // it does not exist the stream fails, the loop does not run and the result is empty; a
        // line that is not valid JSON throws and fails the test.
        std::ifstream in(eventsFile());
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> eventNames() {
        std::vector<std::string> out;
        for (const nlohmann::json& line : lines())
            out.push_back(line.at("event").get<std::string>());
        return out;
    }
    tr::FileAnalyticsSink& sink() {
        // Casting to a reference throws std::bad_cast if another kind of sink is installed, so a
        // wrong setup stops the test here.
        return dynamic_cast<tr::FileAnalyticsSink&>(*tr::AnalyticsService::sink());
    }

    tr::DesktopEngine engine;
    AnalyticManager* manager = nullptr;
};

// The name is "m_" plus the label, and the cut is made from the front of that whole string. For
// "é" and 38 x's that gives 2 + 1 + 38 = 41 characters, so one is dropped and "_é" and the x's
// remain. With 40 x's it gives 43, and "m", "_" and "é" all go.
TEST(AnalyticsEventName, IsPrefixedLowerCasedAndKeepsOnlyTheLast40Characters) {
    const std::string label39 = std::string(37, 'a');  // "m_" + 37 = 39
    const std::vector<std::pair<std::string, std::string>> table = {
        {"ads_in_neta", "m_ads_in_neta"},
        {"Choose_Time_30", "m_choose_time_30"},
        {"OVER_AGAIN", "m_over_again"},
        {"", "m_"},
        {label39, "m_" + label39},
        {label39 + "b", "m_" + label39 + "b"},            // 40: whole
        {"abcde" + label39 + "b", "de" + label39 + "b"},  // 45: "m_abc" cut
        {"s_suggest_show_com.Some.Promoted.Game.Id", "s_suggest_show_com.some.promoted.game.id"},  // 42
        {"Ärger_ÉX", "m_Ärger_Éx"},  // only A-Z are lowered
        // Characters, not bytes: "é" is two bytes and one character, and is never cut in half.
        {std::string(37, 'x') + "é", "m_" + std::string(37, 'x') + "é"},
        {"é" + std::string(38, 'x'), "_é" + std::string(38, 'x')},
        {"é" + std::string(40, 'x'), std::string(40, 'x')},
    };
    for (const auto& [label, name] : table) {
        SCOPED_TRACE(label);
        EXPECT_EQ(AnalyticManager::EventName(label), name);
    }
}

TEST_F(AnalyticsRun, LabelsBeforeTheServiceIsReadyAreKeptInOrderAndSentWhenItIs) {
    AnalyticManager& analytics = create();
    // One label comes over the bus and the next by a direct call, to show that both routes feed
    // the same queue and keep their common order.
    SListenerManager::Instance()->Broadcast(SListenType::ANALYTIS_RECORD, std::string("s_force_show"));
    analytics.Record("level_match_1");
    std::vector<std::string> early = {"m_s_force_show", "m_level_match_1"};
    int frames = 0;
    // One more label is recorded ahead of each step, including the step in which the service
    // becomes ready, so a label arriving just before the change is covered too.
    while (!analytics.IsAnalyticsReady() && frames < 10) {
        analytics.Record("choose_player_" + std::to_string(frames));
        early.push_back("m_choose_player_" + std::to_string(frames));
        engine.step();
        ++frames;
    }
    EXPECT_GE(frames, 2);  // the answer is never immediate...
    EXPECT_LE(frames, 4);  // ...but comes within a few frames
    EXPECT_EQ(analyticsInited, 1);
    EXPECT_EQ(analytics.PendingEvents(), 0u);

    SListenerManager::Instance()->Broadcast(SListenType::ANALYTIS_RECORD, std::string("ads_in_NetA"));
    analytics.Record("level_match_2");
    engine.step();
    // The login event is written before the held labels, although they were recorded earlier.
    std::vector<std::string> expected = {tr::AnalyticsSink::kLoginEvent};
    expected.insert(expected.end(), early.begin(), early.end());
    expected.insert(expected.end(), {"m_ads_in_neta", "m_level_match_2"});
    EXPECT_EQ(eventNames(), expected);
    EXPECT_EQ(analyticsInited, 1);
}

TEST_F(AnalyticsRun, EachEventIsOneLineWithItsNameAndUnixMilliseconds) {
    AnalyticManager& analytics = create();
    stepUntilReady();
    std::int64_t before = nowMillis();
    analytics.Record("over_leader");
    analytics.Record("choose_time_30");
    std::int64_t after = nowMillis();
    std::vector<nlohmann::json> written = lines();
    ASSERT_EQ(written.size(), 3u);
    // Entry 0 is the login event written when the service got ready, which is why three lines are
    // expected for two records and the loop starts at 1. The two keys of a line are its event and
    // its time.
    for (size_t i = 1; i < written.size(); ++i) {
        EXPECT_EQ(written[i].size(), 2u) << written[i];  // no parameters
        std::int64_t time = written[i].at("time").get<std::int64_t>();
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
    }
    EXPECT_EQ(written[1].at("event"), "m_over_leader");
    EXPECT_EQ(written[2].at("event"), "m_choose_time_30");
}

TEST_F(AnalyticsRun, TheReadyStepSetsTheServiceUpOnceAndDestructionLetsGo) {
    AnalyticManager& analytics = create();
    ASSERT_EQ(stepUntilReady(), 2);
    tr::FileAnalyticsSink& service = sink();
    EXPECT_TRUE(service.collectionEnabled());
    EXPECT_EQ(service.userProperty(tr::AnalyticsSink::kSignUpMethodProperty), "games_service");
    EXPECT_EQ(service.userId(), "android");
    EXPECT_EQ(service.sessionTimeout(), std::chrono::minutes(30));
    EXPECT_EQ(service.messageHandlerCount(), 1);
    EXPECT_EQ(service.tokenHandlerCount(), 1);
    service.receiveMessage("hello");  // heard and ignored
    service.receiveToken("token");

    analytics.InitAnalytics();  // a second check finds it ready already
    // The extra frames give a second setup time to show up as another login line, ready event or
    // message handler.
    for (int i = 0; i < 5; ++i)
        engine.step();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{tr::AnalyticsSink::kLoginEvent}));
    EXPECT_EQ(analyticsInited, 1);
    EXPECT_EQ(service.messageHandlerCount(), 1);

    // Once the object is destroyed and a frame has passed, a label on the bus must no longer reach
    // the file. The one line still counted is the login event.
    analytics.gameObject().destroy();
    engine.step();
    EXPECT_EQ(service.messageHandlerCount(), 0);
    EXPECT_EQ(service.tokenHandlerCount(), 0);
    SListenerManager::Instance()->Broadcast(SListenType::ANALYTIS_RECORD, std::string("s_info_show"));
    EXPECT_EQ(eventNames().size(), 1u);
}

TEST_F(AnalyticsRun, OnlyANonEmptyTextOnTheBusIsRecorded) {
    create();
    stepUntilReady();
    std::vector<std::string> warnings;
    // The sink captures a local vector by reference, so it has to be removed before that vector
    // goes out of scope.
    int id = tr::Log::addSink([&](tr::LogLevel level, const std::string& text) {
        if (level == tr::LogLevel::Warning) warnings.push_back(text);
    });
    // Of these five values, the empty payload and the empty string are dropped without a warning,
    // and only the last one becomes an event.
    for (const Payload& value : {Payload{}, Payload{std::string()}, Payload{true}, Payload{std::int32_t(7)},
                                 Payload{std::string("S_Leaderboard")}})
        SListenerManager::Instance()->Broadcast(SListenType::ANALYTIS_RECORD, value);
    tr::Log::removeSink(id);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{tr::AnalyticsSink::kLoginEvent, "m_s_leaderboard"}));
    EXPECT_EQ(warnings.size(), 2u);  // the boolean and the number are caller errors
}

TEST_F(AnalyticsRun, WithoutItsDependenciesAnalyticsStaysOffForTheRun) {
    // A plain file takes the path of the analytics folder before the manager is created, so the
    // folder cannot be made and the service cannot start.
    std::ofstream(engine.paths().dataDir() / "analytics") << "a file where the folder belongs";
    AnalyticManager& analytics = create();
    stepUntilReady(30);
    EXPECT_FALSE(analytics.IsAnalyticsReady());
    analytics.Record("level_match_1");
    EXPECT_EQ(analyticsInited, 0);
    EXPECT_EQ(analytics.PendingEvents(), 0u) << "nothing piles up for a service that never comes";
    EXPECT_FALSE(std::filesystem::exists(eventsFile()));
}

TEST_F(AnalyticsRun, AnEventThatCannotBeWrittenIsLoggedAndLost) {
    AnalyticManager& analytics = create();
    stepUntilReady();
    // The file exists by now because the login event was written to it. Putting a directory in its
    // place makes the next append fail while the service itself stays ready.
    std::filesystem::remove(eventsFile());
    std::filesystem::create_directory(eventsFile());  // nothing can be appended now
    std::vector<std::string> errors;
    int id = tr::Log::addSink([&](tr::LogLevel level, const std::string& text) {
        if (level == tr::LogLevel::Error) errors.push_back(text);
    });
    EXPECT_NO_THROW(analytics.Record("over_more"));
    tr::Log::removeSink(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with(" ex ==== ")) << errors[0];
    EXPECT_TRUE(analytics.IsAnalyticsReady());
}

}  // namespace
}  // namespace tap_race
