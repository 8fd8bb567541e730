/*
 * Looks the sink up among the current engine's services on each call and keeps no pointer of its
 * own, so a replaced sink is seen from the next call on.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tr {

AnalyticsSink* AnalyticsService::sink() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->services().get<AnalyticsSink>() : nullptr;
}

void AnalyticsService::install(std::unique_ptr<AnalyticsSink> sink) {
    Engine* engine = Engine::currentOrNull();
    if (!engine || !sink) {
        Log::error("analytics: a sink can only be installed for a running engine");
        return;
    }
    engine->services().set<AnalyticsSink>(std::move(sink));
}

}  // namespace tr
