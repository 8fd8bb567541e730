/*
 * Joins the failure line piece by piece, so that without a component no stray space or dot
 * precedes the hook, and logs it as an error, which the switch cannot silence.
 */
#include "platform/engine/HookGuard.h"

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace tr {

void logHookFailure(const Component* component, std::string_view hook, std::string_view what) {
    std::string line;
    if (component) {
        line += component->gameObject().path();
        line += ' ';
        line += component->typeName();
        line += '.';
    }
    line += hook;
    line += " failed: ";
    line += what;
    Log::error(line);
}

}  // namespace tr
