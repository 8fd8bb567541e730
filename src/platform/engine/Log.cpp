#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace tr {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool echo = false;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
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

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
        if (s.echo || level == LogLevel::Error)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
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
