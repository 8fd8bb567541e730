/*
 * Looks the service up in the running engine's service table on every call; with no engine, a
 * lookup gives null and a service passed in is simply destroyed.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/engine/Engine.h"

namespace tr {

LocalNotifications* LocalNotifications::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->services().get<LocalNotifications>() : nullptr;
}

void LocalNotifications::setCurrent(std::unique_ptr<LocalNotifications> service) {
    if (Engine* engine = Engine::currentOrNull())
        engine->services().set<LocalNotifications>(std::move(service));
}

}  // namespace tr
