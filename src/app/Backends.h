#pragma once
// What a build target puts into a new engine before the scene loads: its machine services, made
// from the flags by that target's one composition root.

#include <functional>
#include <memory>
#include <string>

#include "app/Flags.h"
#include "platform/input/WindowEvents.h"

namespace tr {

class Engine;
class Input;

struct Backends {
    // Set when the target cannot start (no display, say); the program then exits with code 1.
    std::string error;
    // A windowed run's event source over the UI's input; empty when headless.
    std::function<std::unique_ptr<WindowEventSource>(Input& input)> windowEvents;
};

// Fills the engine's services and renderer from the flags.
using BackendBuilder = std::function<Backends(Engine& engine, const Flags& flags)>;

}  // namespace tr
