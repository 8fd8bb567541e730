#pragma once
// Feedback for a press on a tap zone while a match is in play: the counter bumps and the zone's
// fill brightens a little and settles back to its own colour. Every press restarts the same short
// step from the same brighter shade, so fast tapping never washes the zone out. Only looks;
// counting stays with the zone's layout.

#include <optional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

namespace tap_race {

class TapPulse : public tr::Component {
  public:
    // Designer-set: what bumps and whose colour flashes (both optional).
    tr::Handle<tr::GameObject> counter;
    tr::Handle<tr::Image> fill;
    float bumpScale = 1.18f;
    // How far toward white the fill goes at a press (0: not at all, 1: white).
    float flashLighten = 0.28f;
    float seconds = 0.16f;

    void Pulse();
    // The fill's own colour, taken the first time it is needed.
    tr::Color BaseColor();

    static void Describe(tr::ComponentInfo<TapPulse>& info);

  private:
    std::optional<tr::Color> baseColor_;
};

}  // namespace tap_race
