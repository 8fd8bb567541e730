#include "sdk/core/SAudioHook.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace InHouseSDK {

void SAudioHook::PlayButton() {
    if (!ButtonSound) return;
    try {
        ButtonSound();
    } catch (const std::exception& e) {
        tr::Log::error(std::string("framework button sound failed: ") + e.what());
    } catch (...) {
        tr::Log::error("framework button sound failed");
    }
}

}  // namespace InHouseSDK
