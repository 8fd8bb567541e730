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
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::unique_ptr<LogFile> file;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// 2026-12-24T20:31:07.250Z
std::string utcStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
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
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Info && !s.enabled) return;
        if (level != LogLevel::Info || s.echo)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
        if (s.file)
            s.file->write(utcStamp() + " [" + levelName(level) + "] " + std::string(message));
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    std::string line(message);
    for (auto& sink : sinks) sink(level, line);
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
        state().file = open ? std::move(file) : nullptr;
    }
    if (!open) error("log: cannot write " + (folder / LogFile::kFileName).string() + "; lines go to standard error only");
    return open;
}

void Log::closeFile() {
    std::lock_guard lock(state().mutex);
    state().file.reset();
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    int id = state().nextId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](auto& entry) { return entry.first == id; });
}

}  // namespace tr
