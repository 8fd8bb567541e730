/*
 * Drives the file-backed analytics sink and the service that holds the current sink, and reads
 * back the JSON lines they write. Events reach the file within the logging call, while the
 * dependency answer travels through a main-thread queue and arrives only when the test drains it.
 * The last test goes through whole engines instead, to show which sink is current as engines come
 * and go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "platform/DesktopEngine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/FileAnalyticsSink.h"

namespace tr {
namespace {

// A sink over a fresh folder of its own, with a queue the test drains by hand.
class FileSink : public ::testing::Test {
  protected:
    // Returns the whole events file, or an empty string if it does not exist yet. Binary mode
    // keeps line ends as written, which the exact comparisons need.
    std::string content() {
        std::ifstream in(folder / "events.jsonl", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Declared before `folder`, which is built from it: members are initialised in order of
    // declaration.
    TempDir root{"tr-analytics"};
    std::filesystem::path folder = root / "analytics";  // made by the sink
    MainThreadQueue queue;
};

TEST_F(FileSink, TheDependencyCheckAnswersAfterTheGivenNumberOfDrains) {
    // All three sinks use the same folder, so the second and third also show that a folder which
    // already exists counts as available.
    for (int frames : {1, 2, 3}) {
        SCOPED_TRACE(frames);
        FileAnalyticsSink sink(folder, queue, {.resultAfterFrames = frames});
        std::optional<DependencyStatus> answer;
        sink.checkDependencies([&](DependencyStatus s) { answer = s; });
        EXPECT_FALSE(answer);  // never inside the call
        int drains = 0;
        // The limit of 10 turns an answer that never comes into a failed check instead of an
        // endless loop.
        while (!answer && drains < 10) {
            queue.drain();
            ++drains;
        }
        EXPECT_EQ(drains, frames);
        EXPECT_EQ(answer, DependencyStatus::Available);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST_F(FileSink, AFolderThatCannotBeMadeIsUnavailable) {
    std::filesystem::create_directories(folder);
    // A regular file in the middle of the path: no directory can be created below it, whatever the
    // user's rights.
    std::ofstream(folder / "blocker") << "x";
    FileAnalyticsSink sink(folder / "blocker" / "analytics", queue, {.resultAfterFrames = 1});
    std::optional<DependencyStatus> answer;
    sink.checkDependencies([&](DependencyStatus s) { answer = s; });
    queue.drain();
    EXPECT_EQ(answer, DependencyStatus::Unavailable);
    EXPECT_THROW(sink.logEvent("m_x"), AnalyticsError);
}

TEST_F(FileSink, AnAnswerDueAfterTheSinkIsGoneIsDropped) {
    bool called = false;
    {
        // The inner block destroys the sink while its answer is still waiting; the queue belongs
        // to the fixture and lives on, so the later drains would run anything left in it.
        FileAnalyticsSink sink(folder, queue);
        sink.checkDependencies([&](DependencyStatus) { called = true; });
    }
    for (int i = 0; i < 4; ++i)
        queue.drain();
    EXPECT_FALSE(called);
}

TEST_F(FileSink, EventsAreAppendedOneLineEachWithParametersWhenGiven) {
    FileAnalyticsSink sink(folder, queue);
    sink.logEvent("m_first");
    sink.logEvent("m_second", {{"count", std::int64_t(3)}, {"mode", std::string("fast")}, {"share", 0.5}});
    sink.logEvent("m_bad_\xff");  // not UTF-8: kept, with a replacement character
    std::istringstream in(content());
    std::vector<nlohmann::json> lines;
    // parse throws on a malformed line, so reaching the checks below also proves that each line is
    // a complete JSON document.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("event"), "m_first");
    // An event without parameters has no "params" key at all, rather than an empty object.
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_EQ(lines[1].at("params"), (nlohmann::json{{"count", 3}, {"mode", "fast"}, {"share", 0.5}}));
    EXPECT_EQ(lines[2].at("event"), "m_bad_\xEF\xBF\xBD");
    EXPECT_TRUE(lines[0].at("time").is_number_integer());
}

TEST_F(FileSink, EventsAreStampedWithTheGivenClockAndStampedByFollowsTheEnginesWallClock) {
    std::int64_t now = 1767261600000;
    {
        // The clock captures `now` by reference and is asked again for each event, so adding 16
        // between the two calls shows up as ...600000 and ...600016.
        FileAnalyticsSink sink(folder, queue, {.clock = [&] { return now; }});
        sink.logEvent("m_a");
        now += 16;
        sink.logEvent("m_b");
    }
    Engine engine;
    engine.time().setWallClock(1767261700000);
    // Opened on the file the first sink has already written to; the final comparison shows that
    // its two lines are kept and the new one follows them.
    FileAnalyticsSink sink(folder, queue, FileAnalyticsSink::stampedBy(engine));
    // 90 fixed steps of 1/60 s are 1.5 s, which moves the engine's wall clock from 1767261700000
    // to the 1767261701500 expected below.
    for (int i = 0; i < 90; ++i)
        engine.step(Engine::kFixedStep);
    sink.logEvent("m_c");
    EXPECT_EQ(content(),
              "{\"event\":\"m_a\",\"time\":1767261600000}\n{\"event\":\"m_b\",\"time\":1767261600016}\n"
              "{\"event\":\"m_c\",\"time\":1767261701500}\n");
}

TEST_F(FileSink, ALineCutShortByAKillDoesNotSwallowTheNextEvent) {
    std::filesystem::create_directories(folder);
    // The second line ends in the middle of a string with no newline, as a process killed during a
    // write would leave it.
    std::ofstream(folder / "events.jsonl", std::ios::binary)
        << "{\"event\": \"m_a\", \"time\": 1}\n{\"event\": \"m_b";
    FileAnalyticsSink sink(folder, queue);
    sink.logEvent("m_c");
    std::string text = content();
    // The broken piece stays as it is and is closed with a newline before the new event, so only
    // that one line is unreadable to a line-by-line parser.
    EXPECT_TRUE(text.starts_with("{\"event\": \"m_a\", \"time\": 1}\n{\"event\": \"m_b\n{\"event\":\"m_c\""))
        << text;
    EXPECT_TRUE(text.ends_with("}\n"));
}

TEST_F(FileSink, CollectionSwitchedOffDropsEvents) {
    FileAnalyticsSink sink(folder, queue);
    sink.setCollectionEnabled(false);
    sink.logEvent("m_hidden");
    // Events logged while collection was off are not held back and written now: the checks below
    // look at the file after it is on again.
    sink.setCollectionEnabled(true);
    sink.logEvent("m_seen");
    EXPECT_EQ(content().find("m_hidden"), std::string::npos);
    EXPECT_NE(content().find("m_seen"), std::string::npos);
}

TEST_F(FileSink, MessageAndTokenHandlersHearDeliveriesUntilRemoved) {
    FileAnalyticsSink sink(folder, queue);
    std::vector<std::string> heard;
    int message =
        sink.addMessageHandler([&](AnalyticsSink&, const std::string& m) { heard.push_back("m:" + m); });
    int token =
        sink.addTokenHandler([&](AnalyticsSink&, const std::string& t) { heard.push_back("t:" + t); });
    sink.receiveMessage("hi");
    sink.receiveToken("abc");
    // Each handler is removed by the number its own add call returned; the message sent afterwards
    // must not reach `heard`.
    sink.removeMessageHandler(message);
    sink.removeTokenHandler(token);
    sink.receiveMessage("gone");
    EXPECT_EQ(heard, (std::vector<std::string>{"m:hi", "t:abc"}));
}

TEST(AnalyticsServiceTest, ABareEngineHasNoSinkAndTheMachineGivesEachEngineOneOverItsOwnDataFolder) {
    std::filesystem::path first;
    {
        // The block ends this engine's life before the next one is made, so the null sink seen
        // further down shows that nothing carries over from it.
        Engine engine;
        EXPECT_EQ(AnalyticsService::sink(), nullptr);
        installMachineServices(engine);
        auto* sink = dynamic_cast<FileAnalyticsSink*>(AnalyticsService::sink());
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(sink->eventsFile(), engine.paths().dataDir() / "analytics" / "events.jsonl");
        EXPECT_EQ(AnalyticsService::sink(), sink);
        first = sink->eventsFile();
    }
    Engine engine;
    EXPECT_EQ(AnalyticsService::sink(), nullptr);
    installMachineServices(engine);
    auto* sink = dynamic_cast<FileAnalyticsSink*>(AnalyticsService::sink());
    ASSERT_NE(sink, nullptr);
    // A different file from the first engine's, so two runs in one process do not mix their
    // events.
    EXPECT_NE(sink->eventsFile(), first);

    MainThreadQueue queue;
    auto mine = std::make_unique<FileAnalyticsSink>(engine.paths().dataDir() / "elsewhere", queue);
    // Taken before the move, which leaves `mine` empty; installing replaces the sink the machine
    // had provided.
    AnalyticsSink* installed = mine.get();
    AnalyticsService::install(std::move(mine));
    EXPECT_EQ(AnalyticsService::sink(), installed);
}

}  // namespace
}  // namespace tr
