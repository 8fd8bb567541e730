#pragma once
// A publish/subscribe bus keyed by an enumeration of event kinds; the game's bus and the
// framework's are both this one. Synchronous, in registration order, main thread only.

#include <map>
#include <memory>

#include "foundation/bus/SGroupListenter.h"
#include "foundation/singleton/SSingleton.h"

namespace InHouseSDK {

template <class Derived, class Kind>
class BasicListenerManager : public SSingleton<Derived> {
  public:
    void Register(Kind type, const Handler& action) {
        std::shared_ptr<SGroupListenter>& list = listeners[type];
        if (!list) list = std::make_shared<SGroupListenter>();
        list->Attach(action);
    }
    void Unregister(Kind type, const Handler& action) {
        auto it = listeners.find(type);
        if (it != listeners.end()) it->second->Detach(action);
    }
    void UnregisterAll(const Handler& action) {
        for (auto& [kind, list] : listeners)
            list->Detach(action);
    }
    void Broadcast(Kind type, const Payload& value = {}) {
        auto it = listeners.find(type);
        if (it == listeners.end()) return;
        std::shared_ptr<SGroupListenter> list = it->second;  // a handler may Clear the bus mid-walk
        list->Broadcast(value);
    }
    // Drops every subscription of every kind; a walk under way goes on over the list it started.
    void Clear() { listeners.clear(); }

  private:
    std::map<Kind, std::shared_ptr<SGroupListenter>> listeners;
};

}  // namespace InHouseSDK
