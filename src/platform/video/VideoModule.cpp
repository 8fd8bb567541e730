/*
 * Passes an empty owner to the module's entry point to fill; it stays null without an entry.
 */
#include "platform/video/VideoModule.h"

#include "platform/engine/SharedModule.h"

namespace tr {

std::unique_ptr<VideoPlayer> makeModuleVideoPlayer() {
    std::unique_ptr<VideoPlayer> made;
    if (auto entry = reinterpret_cast<VideoModuleEntry>(moduleEntry(kVideoModuleFile, kVideoModuleEntry)))
        entry(made);
    return made;
}

}  // namespace tr
