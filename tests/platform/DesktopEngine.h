#pragma once
// An engine with the desktop's stand-in services in it, as the program's composition root puts
// them in: for tests of what the framework and the game do with those services.

#include "platform/engine/Engine.h"
#include "platform/services/DesktopServices.h"

namespace tr {

class DesktopEngine : public Engine {
  public:
    explicit DesktopEngine(EngineSettings settings = {}) : Engine(settings) { installDesktopServices(*this); }
};

}  // namespace tr
