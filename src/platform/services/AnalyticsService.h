#pragma once
// The analytics sink of the running engine: the one installed for it, or else a FileAnalyticsSink
// over DATA/analytics made on first use. A later engine gets its own, so runs never share a folder.

#include <memory>

#include "platform/services/AnalyticsSink.h"

namespace tr {

class AnalyticsService {
  public:
    // None only while no engine exists.
    static AnalyticsSink* sink();
    // For the current engine, replacing the one it had; ignored (and logged) without an engine.
    static void install(std::unique_ptr<AnalyticsSink> sink);
};

}  // namespace tr
