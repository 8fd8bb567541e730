#pragma once
// The browser's services, put into an engine whose paths are set: the analytics file sink, the
// local games service and the reminder file in the page's storage, and the page's link opener,
// clipboard and (empty) list of installed games.

namespace tr {

class Engine;

void installWebServices(Engine& engine);

}  // namespace tr
