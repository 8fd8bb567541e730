/*
 * Sends each line to standard error, the file and the sinks from one shared state behind one
 * mutex. A write decides under the lock where the line goes, does the standard error and file
 * output there, and copies the sinks to call after the lock is released. The setters take the same
 * lock, so settings may change while other threads log.
 */
#include "platform/engine/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/LogFile.h"

namespace tr {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool echo = false;
    int nextId = 1;
    struct Entry {
        int id;
        Log::Sink sink;
        Log::SinkHears hears;
    };
    std::vector<Entry> sinks;
    int hearEverything = 0;  // sinks that take informational lines while the switch is off
    std::unique_ptr<LogFile> file;
    std::function<std::int64_t()> clock;
};

// Built on first use, so logging works even while other static objects are still being
// constructed.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

std::int64_t systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// 2026-12-24T20:31:07.250Z
std::string utcStamp(std::int64_t unixMillis) {
    // Floored, so that a moment before 1970 still reads forwards.
    std::int64_t whole = unixMillis / 1000 - (unixMillis % 1000 < 0 ? 1 : 0);
    std::time_t seconds = std::time_t(whole);
    // For -1 the floored second is -1 and the rest is -1 + 1000 = 999, which prints as
    // 1969-12-31T23:59:59.999Z.
    int millis = int(unixMillis - whole * 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return text;
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    // Copies, so a sink removed by another thread during this write may still hear this line.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        bool silenced = level == LogLevel::Info && !s.enabled;
        // The count spares a silenced line the copying of sinks when none would take it.
        if (silenced && s.hearEverything == 0) return;
        if (!silenced && (level != LogLevel::Info || s.echo))
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
        // The clock is called with the mutex held, so it must not call back into Log. Lines also
        // reach the file in the order they took the lock.
        if (!silenced && s.file)
            s.file->write(utcStamp(s.clock ? s.clock() : systemMillis()) + " [" + levelName(level) + "] " + std::string(message));
        sinks.reserve(s.sinks.size());
        for (auto& entry : s.sinks)
            if (!silenced || entry.hears == SinkHears::Everything) sinks.push_back(entry.sink);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    std::string line(message);
    for (auto& sink : sinks)
        sink(level, line);
}

void Log::setEnabled(bool on) {
    std::lock_guard lock(state().mutex);
    state().enabled = on;
}

bool Log::enabled() {
    std::lock_guard lock(state().mutex);
    return state().enabled;
}

void Log::setEcho(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}

bool Log::openFile(const std::filesystem::path& folder) {
    auto file = std::make_unique<LogFile>(folder);
    bool open = file->isOpen();
    {
        std::lock_guard lock(state().mutex);
        // A failed open also drops the file used before; replacing the pointer closes the old one.
        state().file = open ? std::move(file) : nullptr;
    }
    // Logged after the lock is released, because error() takes the same mutex.
    if (!open)
        error("log: cannot write " + (folder / LogFile::kFileName).string() +
              "; lines go to standard error only");
    return open;
}

void Log::setClock(std::function<std::int64_t()> unixMillis) {
    std::lock_guard lock(state().mutex);
    state().clock = std::move(unixMillis);
}

void Log::closeFile() {
    std::lock_guard lock(state().mutex);
    state().file.reset();
}

int Log::addSink(Sink sink, SinkHears hears) {
    std::lock_guard lock(state().mutex);
    // Ids only count up, so removing a stale id cannot hit a newer sink.
    int id = state().nextId++;
    state().sinks.push_back({id, std::move(sink), hears});
    if (hears == SinkHears::Everything) ++state().hearEverything;
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    auto& s = state();
    std::erase_if(s.sinks, [&](const LogState::Entry& entry) {
        if (entry.id != id) return false;
        // Must mirror the increment in addSink, or silenced lines would be dropped or handled for
        // nobody.
        if (entry.hears == SinkHears::Everything) --s.hearEverything;
        return true;
    });
}

}  // namespace tr
