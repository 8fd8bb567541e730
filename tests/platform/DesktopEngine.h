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

class DesktopEngine : public Engine {
  public:
    explicit DesktopEngine(EngineSettings settings = {}) : Engine(settings) {
#ifdef TR_WEB
        installWebServices(*this);
#else
        installDesktopServices(*this);
#endif
    }
};

}  // namespace tr
