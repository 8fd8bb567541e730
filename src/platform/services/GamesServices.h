#pragma once
// The games service of the running engine, as its composition root put it in; none until then.

#include <memory>

#include "platform/services/GamesService.h"

namespace tr {

class GamesServices {
  public:
    // None while no engine exists or none was put in.
    static GamesService* current();
    // For the current engine, replacing the one it had; ignored (and logged) without an engine.
    static void install(std::unique_ptr<GamesService> service);
};

}  // namespace tr
