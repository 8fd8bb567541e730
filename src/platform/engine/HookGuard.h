#pragma once
// The one guard around the engine's calls into game code (a component's hooks, its delayed
// actions, the phase hooks): a throw is logged as "<path> <Type>.<hook> failed: ..." and the frame
// carries on, so one broken component cannot stop the game.

#include <exception>
#include <string_view>

namespace tr {

class Component;

// `component` may be null (a phase hook, an action whose owner is gone): the line then names only
// the hook.
void logHookFailure(const Component* component, std::string_view hook, std::string_view what);

template <class Call>
void guardHook(const Component* component, std::string_view hook, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        logHookFailure(component, hook, e.what());
    } catch (...) {
        logHookFailure(component, hook, "unknown error");
    }
}

}  // namespace tr
