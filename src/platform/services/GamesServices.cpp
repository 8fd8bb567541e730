#include "platform/services/GamesServices.h"

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SqliteGamesService.h"

namespace tr {
namespace {

struct Slot {
    std::uint64_t engineId = 0;  // engine ids start at 1
    std::unique_ptr<GamesService> service;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

GamesService* GamesServices::current() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Slot& s = slot();
    if (!s.service || s.engineId != engine->id()) {
        s.service.reset();  // the earlier engine's, before the new one opens the same file
        s.service = std::make_unique<SqliteGamesService>(*engine, engine->paths().dataDir());
        s.engineId = engine->id();
    }
    return s.service.get();
}

void GamesServices::install(std::unique_ptr<GamesService> service) {
    Engine* engine = Engine::currentOrNull();
    if (!engine || !service) {
        Log::error("games: a service can only be installed for a running engine");
        return;
    }
    slot() = Slot{engine->id(), std::move(service)};
}

}  // namespace tr
