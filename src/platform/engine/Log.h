#pragma once
// The platform log: where engine and backend failures are written. It can be switched off
// (the framework does at start), and sinks can be added for consoles and tests.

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

    // When off, nothing reaches stderr or the sinks.
    static void setEnabled(bool on);
    static bool enabled();
    // Mirror lines to standard error (desktop --verbose, and always for errors while enabled).
    static void setEcho(bool on);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

}  // namespace tr
