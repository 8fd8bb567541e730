/*
 * Shields the framework from the host's audio callbacks: the three sounds share one guarded call,
 * and the volume query turns a missing, failing or out-of-range answer into a usable number.
 */
#include "sdk/core/SAudioHook.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace InHouseSDK {

namespace {

// Calling an empty std::function throws, so an unset hook returns early instead of being logged as
// a failure.
void play(const std::function<void()>& hook, const char* what) {
    if (!hook) return;
    try {
        hook();
    } catch (const std::exception& e) {
        tr::Log::error(std::string("framework ") + what + " sound failed: " + e.what());
    } catch (...) {
        tr::Log::error(std::string("framework ") + what + " sound failed");
    }
}

}  // namespace

void SAudioHook::PlayButton() {
    play(ButtonSound, "button");
}
void SAudioHook::PlayUnboxReward() {
    play(UnboxRewardSound, "unbox reward");
}
void SAudioHook::PlayGetReward() {
    play(GetRewardSound, "get reward");
}

float SAudioHook::SoundVolume() {
    if (!EffectsVolume) return 0;
    try {
        float volume = EffectsVolume();
        // Finiteness is tested first because clamp would let NaN through; 1.7 becomes 1 and -0.2
        // becomes 0.
        return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    } catch (const std::exception& e) {
        tr::Log::error(std::string("framework sound volume failed: ") + e.what());
    } catch (...) {
        tr::Log::error("framework sound volume failed");
    }
    return 0;
}

}  // namespace InHouseSDK
