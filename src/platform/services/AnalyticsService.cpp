#include "platform/services/AnalyticsService.h"

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/FileAnalyticsSink.h"

namespace tr {
namespace {

struct Slot {
    std::uint64_t engineId = 0;  // engine ids start at 1
    std::unique_ptr<AnalyticsSink> sink;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

AnalyticsSink* AnalyticsService::sink() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Slot& s = slot();
    if (!s.sink || s.engineId != engine->id()) {
        s.sink = std::make_unique<FileAnalyticsSink>(engine->paths().dataDir() / "analytics",
                                                     engine->mainThread());
        s.engineId = engine->id();
    }
    return s.sink.get();
}

void AnalyticsService::install(std::unique_ptr<AnalyticsSink> sink) {
    Engine* engine = Engine::currentOrNull();
    if (!engine || !sink) {
        Log::error("analytics: a sink can only be installed for a running engine");
        return;
    }
    slot() = Slot{engine->id(), std::move(sink)};
}

}  // namespace tr
