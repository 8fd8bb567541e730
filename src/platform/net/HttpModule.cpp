/*
 * Wraps the module's entry point in a DeferredHttp.
 */
#include "platform/net/HttpModule.h"

#include "platform/engine/SharedModule.h"
#include "platform/net/DeferredHttp.h"

namespace tr {

std::unique_ptr<Http> makeModuleHttp(MainThreadQueue& queue) {
    return std::make_unique<DeferredHttp>(queue, [&queue]() -> std::unique_ptr<Http> {
        std::unique_ptr<Http> made;
        // A null entry leaves made null, which DeferredHttp takes as having no backend.
        if (auto entry = reinterpret_cast<HttpModuleEntry>(moduleEntry(kHttpModuleFile, kHttpModuleEntry)))
            entry(queue, made);
        return made;
    });
}

}  // namespace tr
