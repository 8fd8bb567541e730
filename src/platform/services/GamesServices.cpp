/*
 * Looks up and replaces the games service in the running engine's service registry, which owns it;
 * nothing is cached here, so each call to current sees the latest one.
 */
#include "platform/services/GamesServices.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tr {

GamesService* GamesServices::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->services().get<GamesService>() : nullptr;
}

void GamesServices::install(std::unique_ptr<GamesService> service) {
    Engine* engine = Engine::currentOrNull();
    if (!engine || !service) {
        Log::error("games: a service can only be installed for a running engine");
        return;
    }
    engine->services().set<GamesService>(std::move(service));
}

}  // namespace tr
