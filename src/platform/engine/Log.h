#pragma once
// The platform log: where engine and backend failures are written. Warnings and errors always reach
// standard error, the log file and the sinks; the switch (which the framework turns off at start)
// only silences informational lines, except for sinks that hear everything.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tr {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // When off, informational lines go nowhere; warnings and errors still go everywhere.
    static void setEnabled(bool on);
    static bool enabled();
    // Informational lines to standard error too (desktop --verbose).
    static void setEcho(bool on);

    // Every line from now on also goes to a bounded, rotated file in FOLDER (the data folder's
    // logs/). False, and said on standard error, when no file can be written there.
    static bool openFile(const std::filesystem::path& folder);
    static void closeFile();
    // The clock the file's lines are stamped with, in Unix milliseconds (a run's set clock, so that
    // runs repeat exactly); the system clock when empty. Called from whichever thread logs.
    static void setClock(std::function<std::int64_t()> unixMillis);

    // What a sink hears: what the switch lets through, or every line (an in-game log view).
    enum class SinkHears { WhatIsOn, Everything };
    // Returns an id for removeSink.
    static int addSink(Sink sink, SinkHears hears = SinkHears::WhatIsOn);
    static void removeSink(int id);
};

}  // namespace tr
