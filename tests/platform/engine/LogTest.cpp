// The platform log: warnings and errors always reach standard error, the file and the sinks, the
// switch silences only informational lines, and the file stays bounded by rotation.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogFile.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a search for an expected line then
// fails in the test that made it.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log's switch, echo, clock, file and sinks belong to the whole process. The fixture listens
// through a sink of its own and puts the settings back afterwards, so that one test's choices
// don't reach the next.
class LogTest : public ::testing::Test {
  protected:
    LogTest() {
        sink = Log::addSink([this](LogLevel, const std::string& line) { heard.push_back(line); });
    }
    ~LogTest() override {
        // The sink writes to heard through this, so it has to be out before the members are
        // destroyed, which happens after this body.
        Log::removeSink(sink);
        Log::closeFile();
        Log::setClock({});
        Log::setEnabled(true);
        Log::setEcho(false);
    }

    TempDir dir{"tr-log"};
    std::vector<std::string> heard;
    int sink = 0;
};

TEST_F(LogTest, TheSwitchSilencesOnlyInformationalLines) {
    // Echo matters for informational lines alone, and just while the switch is on: the row with
    // the switch off and echo on expects no output anywhere. Warnings and errors expect both
    // outputs under every setting tried.
    const struct {
        bool enabled, echo;
        LogLevel level;
        bool toStderr, toFileAndSinks;
    } cases[] = {
        {true, false, LogLevel::Info, false, true},    {true, true, LogLevel::Info, true, true},
        {false, true, LogLevel::Info, false, false},   {false, false, LogLevel::Info, false, false},
        {false, false, LogLevel::Warning, true, true}, {false, false, LogLevel::Error, true, true},
        {true, false, LogLevel::Warning, true, true},  {true, true, LogLevel::Error, true, true},
    };
    ASSERT_TRUE(Log::openFile(dir / "logs"));
    int n = 0;
    for (const auto& c : cases) {
        // The file collects the lines of all rows, so each row needs its own text; otherwise a
        // search could find an earlier row's line.
        std::string line = "line " + std::to_string(n++);
        SCOPED_TRACE(line);
        Log::setEnabled(c.enabled);
        Log::setEcho(c.echo);
        heard.clear();
        ::testing::internal::CaptureStderr();
        Log::write(c.level, line);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(line) != std::string::npos, c.toStderr) << err;
        // Equality with a one-line list also catches a line delivered twice, and shows that sinks
        // get the bare text without a time stamp.
        EXPECT_EQ(heard == std::vector<std::string>{line}, c.toFileAndSinks);
        std::string file = readAll(dir / "logs" / LogFile::kFileName);
        // The space before and the line break after tie the match to a whole message at the end of
        // a stamped line.
        EXPECT_EQ(file.find(" " + line + "\n") != std::string::npos, c.toFileAndSinks) << file;
    }
}

TEST_F(LogTest, TheFilesLinesAreStampedWithTheClockGivenAndTheSystemsWithoutOne) {
    // The moments are milliseconds since 1970. The negative one needs rounding down: -1 is second
    // -1 plus 999 milliseconds, hence 23:59:59.999 on the day before. The third is the last
    // millisecond of a leap day.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1767261600250, "2026-01-01T10:00:00.250Z"},
        {1709251199999, "2024-02-29T23:59:59.999Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    ASSERT_TRUE(Log::openFile(dir / "logs"));
    std::int64_t moment = 0;
    // The clock reads moment by reference, so assigning to it moves the time. It must be taken out
    // again before this local variable ends.
    Log::setClock([&] { return moment; });
    for (auto& [millis, stamp] : cases) {
        moment = millis;
        Log::info(std::string("at ") + stamp);
    }
    Log::setClock({});
    Log::info("on the system's clock");
    std::string file = readAll(dir / "logs" / LogFile::kFileName);
    for (auto& [millis, stamp] : cases)
        EXPECT_NE(file.find(std::string(stamp) + " [info] at " + stamp + "\n"), std::string::npos) << file;
    // The search starts before the final line break and so finds the one that ends the line
    // before; one further is where the last line begins.
    size_t last = file.rfind('\n', file.size() - 2) + 1;
    // Four-digit years compare correctly as text. This is a lower bound, because the system's
    // clock moves on.
    EXPECT_GE(file.substr(last, 4), "2026") << file.substr(last);
}

TEST_F(LogTest, AnInGameViewHearsInformationalLinesWhileTheSwitchIsOff) {
    std::vector<std::string> viewed;
    // Asks for everything, unlike the fixture's own sink, which was added with the default and
    // stays silent for the informational line below.
    int view = Log::addSink([&](LogLevel, const std::string& line) { viewed.push_back(line); },
                            Log::SinkHears::Everything);
    ASSERT_TRUE(Log::openFile(dir / "logs"));
    Log::setEnabled(false);
    ::testing::internal::CaptureStderr();
    Log::info("shown in the view only");
    Log::warning("shown everywhere");
    std::string err = ::testing::internal::GetCapturedStderr();
    // viewed is local, so the sink that fills it must go before the test returns. The line logged
    // next shows that it no longer hears anything.
    Log::removeSink(view);
    Log::info("after the view is gone");
    EXPECT_EQ(viewed, (std::vector<std::string>{"shown in the view only", "shown everywhere"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"shown everywhere"}));
    EXPECT_EQ(err.find("view only"), std::string::npos);
    EXPECT_EQ(readAll(dir / "logs" / LogFile::kFileName).find("view only"), std::string::npos);
}

TEST_F(LogTest, TheFileRotatesBeforeItPassesItsSizeAndKeepsTheNewestLines) {
    constexpr std::uintmax_t kMax = 200;
    constexpr int kKeep = 2;
    {
        // Lives in an inner block so that the file is closed before its contents are read. Eight
        // lines of 23 bytes make 184; a ninth would make 207 and pass the 200 allowed, so it
        // belongs in a new file.
        LogFile file(dir, kMax, kKeep);
        ASSERT_TRUE(file.isOpen());
        for (int i = 0; i < 100; ++i)
            file.write("entry " + std::to_string(1000 + i) + " of the soak");  // 23 bytes a line
        file.write(std::string(500, 'x'));                                     // cut to the limit
    }
    // Oldest first, so that joining the contents gives the lines in the order they were written.
    // Two older files are kept beside the current one.
    std::vector<fs::path> files = {dir / "app.log.2", dir / "app.log.1", dir / "app.log"};
    EXPECT_FALSE(fs::exists(dir / "app.log.3"));
    std::string kept;
    for (const fs::path& f : files) {
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_LE(fs::file_size(f), kMax) << f;
        kept += readAll(f);
    }
    EXPECT_EQ(readAll(dir / "app.log"), std::string(kMax - 1, 'x') + "\n");
    // The older files hold the last entries, whole and in order.
    std::istringstream lines(kept);
    // Filters out the long line of x, which fills the current file by itself after pushing the
    // last entries into the older ones.
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("entry ", 0) == 0) entries.push_back(line);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), "entry 1099 of the soak");
    // Skips the six characters of "entry " and reads the number up to the next space. A step of
    // exactly one means no entry was lost or doubled where one file ends and the next begins.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_EQ(std::stoi(entries[i].substr(6)), std::stoi(entries[i - 1].substr(6)) + 1);
}

TEST_F(LogTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    fs::path elsewhere = dir / "elsewhere.txt";
    std::ofstream(elsewhere) << "keep me\n";
    fs::create_directories(dir / "logs");
    // The name the log would write to now leads to a file outside its folder.
    fs::create_symlink(elsewhere, dir / "logs" / LogFile::kFileName);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::openFile(dir / "logs"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    // Logging goes on after the refusal, and this line must not reach the link's target either.
    Log::error("after the refusal");
    EXPECT_EQ(readAll(elsewhere), "keep me\n");
}

}  // namespace
}  // namespace tr
