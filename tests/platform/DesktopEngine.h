#pragma once
// An engine with the desktop's stand-in services in it, as the program's composition root puts
// them in: for tests of what the framework and the game do with those services. The browser
// build's suites get the page's services instead.

#include "platform/engine/Engine.h"
#ifdef TR_WEB
#include "platform/services/WebServices.h"
#else
#include "platform/services/DesktopServices.h"
#endif

namespace tr {

// The machine's services into an engine whose paths are set.
inline void installMachineServices(Engine& engine) {
#ifdef TR_WEB
    installWebServices(engine);
#else
    installDesktopServices(engine);
#endif
}

class DesktopEngine : public Engine {
  public:
    explicit DesktopEngine(EngineSettings settings = {}) : Engine(settings) { installMachineServices(*this); }
};

}  // namespace tr
