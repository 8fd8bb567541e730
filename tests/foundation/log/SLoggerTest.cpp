/*
 * Follows a line from SLogger to its listeners: the platform log, reached through a sink, the
 * OnLog subscribers and, when switched on, standard error. The fixture records the first two in
 * lines and heard, and the tests compare them with what a call should have produced. Tables pin
 * the text and level of each form, the channel names and the channel mask. Subscriptions and
 * switches are shared by the whole process, so the fixture has to undo them after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/log/SLogger.h"
#include "platform/engine/Log.h"

namespace {

using InHouseSDK::Channel;
using InHouseSDK::Priority;
using InHouseSDK::SLogger;

struct Line {
    tr::LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

struct Heard {
    Channel channel;
    Priority priority;
    std::string text;
    bool operator==(const Heard&) const = default;
};

// Records what reaches the platform log and the OnLog subscribers; leaves both logs as it found them.
class SLoggerTest : public ::testing::Test {
  protected:
    SLoggerTest() {
        tr::Log::setEnabled(true);
        sink = tr::Log::addSink([this](tr::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
        subscriber = SLogger::OnLog().Subscribe([this](Channel c, Priority p, const std::string& text) {
            heard.push_back({c, p, text});
        });
    }
    // Both callbacks capture this, so they must be gone before the recorded vectors are. Tests
    // that switch the platform log off or the echo on rely on the two resets here, even when a
    // failed assertion ends them early.
    ~SLoggerTest() override {
        SLogger::OnLog().Unsubscribe(subscriber);
        tr::Log::removeSink(sink);
        tr::Log::setEnabled(true);
        SLogger::SetEcho(false);
    }

    std::vector<Line> lines;
    std::vector<Heard> heard;
    int sink = 0;
    int subscriber = 0;
};

// Both records are cleared before each case, so the comparisons prove exactly one line per call,
// with the same final text on both paths. Info, Warning and Error map to the platform level of the
// same name; FatalError also maps to Error and is written without colour tags. In the formatted
// forms the numbers pick the arguments: "{1} of {0}: {2}" with 3, "two" and true gives "two of 3:
// true".
TEST_F(SLoggerTest, EveryFormWritesOneLineToThePlatformLogAndTheSubscribers) {
    const struct {
        const char* form;
        std::function<void()> log;
        Channel channel;
        Priority priority;
        tr::LogLevel level;
        std::string text;
    } cases[] = {
        {"Log(string)", [] { SLogger::Log("hello"); }, Channel::InHouseSDK, Priority::Info,
         tr::LogLevel::Info, "<b><color=green>[InHouseSDK] </color></b> <color=black>hello</color>"},
        {"channel form", [] { SLogger::Log(Channel::Other, "sound not found !!!"); }, Channel::Other,
         Priority::Info, tr::LogLevel::Info,
         "<b><color=lightblue>[Other] </color></b> <color=black>sound not found !!!</color>"},
        {"warning", [] { SLogger::Log(Channel::InHouseSDK, Priority::Warning, "w"); }, Channel::InHouseSDK,
         Priority::Warning, tr::LogLevel::Warning,
         "<b><color=green>[InHouseSDK] </color></b> <color=orange>w</color>"},
        {"error", [] { SLogger::Log(Channel::Other, Priority::Error, "e"); }, Channel::Other, Priority::Error,
         tr::LogLevel::Error, "<b><color=lightblue>[Other] </color></b> <color=red>e</color>"},
        {"fatal error stays plain", [] { SLogger::Log(Channel::InHouseSDK, Priority::FatalError, "f"); },
         Channel::InHouseSDK, Priority::FatalError, tr::LogLevel::Error, "[InHouseSDK] f"},
        {"formatted", [] { SLogger::Log(Channel::Other, "{1} of {0}: {2}", 3, "two", true); }, Channel::Other,
         Priority::Info, tr::LogLevel::Info,
         "<b><color=lightblue>[Other] </color></b> <color=black>two of 3: true</color>"},
        {"formatted with priority",
         [] { SLogger::Log(Channel::InHouseSDK, Priority::FatalError, "{0}%", 12.5); }, Channel::InHouseSDK,
         Priority::FatalError, tr::LogLevel::Error, "[InHouseSDK] 12.5%"},
        {"failed assert", [] { SLogger::Assert(false, "broken"); }, Channel::InHouseSDK, Priority::Error,
         tr::LogLevel::Error, "<b><color=green>[InHouseSDK] </color></b> <color=red>broken</color>"},
    };
    for (const auto& c : cases) {
        lines.clear();
        heard.clear();
        c.log();
        EXPECT_EQ(lines, (std::vector<Line>{{c.level, c.text}})) << c.form;
        EXPECT_EQ(heard, (std::vector<Heard>{{c.channel, c.priority, c.text}})) << c.form;
    }
}

TEST_F(SLoggerTest, AHoldingAssertWritesNothing) {
    SLogger::Assert(true, "fine");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(heard.empty());
}

// Builds the text without logging it; an empty message still gets its tag and the space after it.
TEST_F(SLoggerTest, PlainLinesTagTheChannelByName) {
    EXPECT_EQ(SLogger::ContructFinalString(Channel::InHouseSDK, Priority::Warning, "m", false),
              "[InHouseSDK] m");
    EXPECT_EQ(SLogger::ContructFinalString(Channel::Other, Priority::Info, "", false), "[Other] ");
    EXPECT_TRUE(lines.empty());
}

// The combined value has no colour of its own, so the channel tag falls back to black while the
// message keeps the warning's orange. The complaint comes first and goes to the platform log only,
// hence two lines but one heard entry.
TEST_F(SLoggerTest, AChannelWithoutAColourIsWrittenInBlackAfterAnError) {
    SLogger::Log(Channel::InHouseSDK | Channel::Other, Priority::Warning, "both");
    EXPECT_EQ(lines, (std::vector<Line>{
                         {tr::LogLevel::Error, "Please add colour for channel InHouseSDK, Other"},
                         {tr::LogLevel::Warning,
                          "<b><color=black>[InHouseSDK, Other] </color></b> <color=orange>both</color>"}}));
    ASSERT_EQ(heard.size(), 1u);  // the error line went around the logger
}

// A value made only of known bits lists their names. With an unknown bit the whole value is
// printed as a number: 5 is 1 + 4, and 4 has no name, so InHouseSDK is not mentioned.
TEST_F(SLoggerTest, ChannelNames) {
    const struct {
        Channel channel;
        const char* name;
    } cases[] = {{Channel::InHouseSDK, "InHouseSDK"},
                 {Channel::Other, "Other"},
                 {Channel::InHouseSDK | Channel::Other, "InHouseSDK, Other"},
                 {Channel(0), "0"},
                 {Channel(5), "5"},
                 {SLogger::kAllChannels, "4294967295"}};
    for (auto c : cases)
        EXPECT_EQ(SLogger::ChannelName(c.channel), c.name);
}

TEST_F(SLoggerTest, WithThePlatformLogOffOnlyTheSubscribersHearLines) {
    // The switch is the platform log's own, so lines written directly through tr::Log stop too.
    SLogger::SetPlatformLogEnabled(false);
    EXPECT_FALSE(SLogger::IsPlatformLogEnabled());
    EXPECT_FALSE(tr::Log::enabled());
    SLogger::Log("quiet");
    tr::Log::info("platform line");
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "<b><color=green>[InHouseSDK] </color></b> <color=black>quiet</color>");

    SLogger::SetPlatformLogEnabled(true);
    SLogger::Log("loud");
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SLoggerTest, EchoWritesEachLineToStandardErrorOnce) {
    SLogger::SetEcho(true);
    // Whether the platform log is on or off, the captured output must hold exactly one copy, with
    // the priority in brackets and a newline.
    for (bool platformLog : {true, false}) {
        SLogger::SetPlatformLogEnabled(platformLog);
        ::testing::internal::CaptureStderr();
        SLogger::Log(Channel::Other, Priority::Warning, "echoed");
        std::string out = ::testing::internal::GetCapturedStderr();
        std::string line =
            "[warning] <b><color=lightblue>[Other] </color></b> <color=orange>echoed</color>\n";
        EXPECT_EQ(out, line) << "platform log " << platformLog;
    }
    SLogger::SetEcho(false);
    SLogger::SetPlatformLogEnabled(false);
    ::testing::internal::CaptureStderr();
    SLogger::Log("silent");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SLoggerTest, SubscribersComeAndGoByIdAndAFailingOneDoesNotSilenceTheOthers) {
    std::vector<std::string> order;
    // Subscribed before the later one, so in a plain loop in subscription order its exception
    // would keep the later one from being called. The failure is reported to the platform log
    // only: heard still has one entry.
    int failing = SLogger::OnLog().Subscribe(
        [](Channel, Priority, const std::string&) { throw std::runtime_error("console gone"); });
    int later =
        SLogger::OnLog().Subscribe([&](Channel, Priority, const std::string&) { order.push_back("later"); });
    SLogger::Log("one");
    EXPECT_EQ(order, (std::vector<std::string>{"later"}));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(lines.back(), (Line{tr::LogLevel::Error, "OnLog subscriber failed: console gone"}));

    EXPECT_TRUE(SLogger::OnLog().Unsubscribe(failing));
    EXPECT_FALSE(SLogger::OnLog().Unsubscribe(failing));
    EXPECT_TRUE(SLogger::OnLog().Unsubscribe(later));
    lines.clear();
    SLogger::Log("two");
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(lines.size(), 1u);
}

// The main thread logs while four threads add and remove subscribers. Each thread drops its odd
// rounds and keeps the even ones, so 4 * 200 / 2 = 400 must remain, and one more line must call
// each of them once.
TEST_F(SLoggerTest, SubscribingOnOtherThreadsWhileLoggingLosesNoSubscriber) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    // Sized up front so that each thread writes only to its own inner vector and needs no lock.
    std::vector<std::vector<int>> kept(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                int id = SLogger::OnLog().Subscribe([&](Channel, Priority, const std::string&) { ++calls; });
                if (i % 2) {
                    SLogger::OnLog().Unsubscribe(id);
                } else {
                    kept[size_t(t)].push_back(id);
                }
            }
        });
    tr::Log::setEnabled(false);
    for (int i = 0; i < kRounds; ++i)
        SLogger::Log("busy");
    for (auto& th : threads)
        th.join();

    // Lines logged during the race reached an unpredictable number of subscribers, so counting
    // starts afresh once the threads have joined.
    calls = 0;
    SLogger::Log("count");
    EXPECT_EQ(calls, kThreads * kRounds / 2);
    // The callbacks refer to the local counter, so they must be removed before the test returns.
    for (auto& ids : kept)
        for (int id : ids)
            EXPECT_TRUE(SLogger::OnLog().Unsubscribe(id));
}

// The steps build on each other. InHouseSDK is 1 and Other is 2: toggling both on a mask of 2
// clears Other and sets InHouseSDK, which leaves 1. ResetChannels and Init both turn all 32 bits
// on.
TEST_F(SLoggerTest, ChannelMaskOperations) {
    SLogger::SetChannels(Channel(0));
    const struct {
        const char* op;
        std::function<void()> apply;
        std::uint32_t mask;
    } steps[] = {
        {"add", [] { SLogger::AddChannel(Channel::Other); }, 2},
        {"add again", [] { SLogger::AddChannel(Channel::Other); }, 2},
        {"toggle", [] { SLogger::ToggleChannel(Channel::InHouseSDK | Channel::Other); }, 1},
        {"remove", [] { SLogger::RemoveChannel(Channel::InHouseSDK); }, 0},
        {"reset", [] { SLogger::ResetChannels(); }, 0xFFFFFFFFu},
        {"set", [] { SLogger::SetChannels(Channel::Other); }, 2},
        {"init", [] { SLogger::Instance()->Init(); }, 0xFFFFFFFFu},
    };
    for (const auto& s : steps) {
        s.apply();
        EXPECT_EQ(std::uint32_t(SLogger::Channels()), s.mask) << s.op;
    }
    SLogger::SetChannels(Channel(0));
    EXPECT_TRUE(SLogger::IsChannelActive(Channel::Other));  // the mask filters nothing
    SLogger::Log(Channel::Other, "still written");
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
