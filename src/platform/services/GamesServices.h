#pragma once
// The games service of the running engine: the one installed for it, or else the local SQLite
// service over DATA/leaderboards.sqlite3, made on first use. A later engine gets its own.

#include <memory>

#include "platform/services/GamesService.h"

namespace tr {

class GamesServices {
  public:
    // None only while no engine exists.
    static GamesService* current();
    // For the current engine, replacing the one it had; ignored (and logged) without an engine.
    static void install(std::unique_ptr<GamesService> service);
};

}  // namespace tr
