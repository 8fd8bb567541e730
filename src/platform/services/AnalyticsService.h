#pragma once
// The analytics sink of the running engine, as its composition root put it in; none until then.

#include <memory>

#include "platform/services/AnalyticsSink.h"

namespace tr {

class AnalyticsService {
  public:
    // None while no engine exists or none was put in.
    static AnalyticsSink* sink();
    // For the current engine, replacing the one it had; ignored (and logged) without an engine.
    static void install(std::unique_ptr<AnalyticsSink> sink);
};

}  // namespace tr
