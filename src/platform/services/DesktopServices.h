#pragma once
// The desktop's stand-ins for the phone's services, put into an engine whose paths are set: the
// analytics file sink, the local games service, the reminder file, and the machine's opener,
// clipboard and installed games (headless runs record what they would open or launch).

namespace tr {

class Engine;

void installDesktopServices(Engine& engine);

}  // namespace tr
