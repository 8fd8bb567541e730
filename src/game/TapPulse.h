#pragma once
// Feedback for a press on a tap zone while a match is in play: the counter bumps and the zone flashes.
// Only looks; counting stays with the zone's layout.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

namespace tap_race {

class TapPulse : public tr::Component {
  public:
    // Designer-set: what bumps and what flashes (both optional).
    tr::Handle<tr::GameObject> counter;
    tr::Handle<tr::Image> flash;
    float bumpScale = 1.18f;
    float flashAlpha = 0.35f;
    float seconds = 0.16f;

    void Pulse();

    static void Describe(tr::ComponentInfo<TapPulse>& info);
};

}  // namespace tap_race
