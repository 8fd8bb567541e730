#pragma once
// The handlers of one event kind, in registration order, without duplicates.

#include <cstddef>
#include <vector>

#include "foundation/bus/Handler.h"

namespace InHouseSDK {

class SGroupListenter {
  public:
    // Does nothing when an equal handler is already in the list.
    void Attach(const Handler& action);
    void Detach(const Handler& action);
    // Calls the handlers in order. Handlers may attach and detach during the walk: one attached is
    // called in this same walk; removing one at or before the current place skips the handler
    // right behind it. A handler that throws ends the walk; the failure reaches the caller.
    // Whoever owns the list keeps it alive for the whole walk.
    void Broadcast(const Payload& value);

    std::size_t Count() const { return actions.size(); }

  private:
    std::vector<Handler> actions;
};

}  // namespace InHouseSDK
