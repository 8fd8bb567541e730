#pragma once
// Keeps the popup layer clear of the ad banner: while the mediation shows a banner, or expects one
// (so a popup does not jump under a finger when it comes), the layer ends at the banner strip's
// edge, so no popup control sits under the strip (a tap there would be an accidental ad click, and
// the control would be out of reach). Beside the strip a backdrop carries
// the dim of the popup on top, so the board does not show there undimmed nor take taps there.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace tap_race {

class BannerClearance : public tr::Component {
  public:
    // Designer-set: the layer kept clear, and the strip's height in canvas units (a phone banner
    // is 50 of 360 points across, 150 of the 1080 reference units).
    tr::Handle<tr::GameObject> layer;
    float stripHeight = 150;
    // Designer-set, may be empty: a picture behind the layer, under the strip's whole width.
    tr::Handle<tr::Image> backdrop;

    // The inset now applied at the bottom (positive) or the top (negative), 0 without a banner.
    float Inset() const { return inset_; }

    static void Describe(tr::ComponentInfo<BannerClearance>& info);

    // Applies the banner's state now; also runs once a frame after the updates, the tweens and the
    // main-thread queue, before the layout, so that a banner shown from any of them (AGAIN's
    // entrance ends in a tween) is cleared in the very frame it appears.
    void followBanner();

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    void PlaceBackdrop();
    void ColourBackdrop();
    // The background colour of the popup drawn on top, with its fade; none shown: transparent.
    tr::Color topPopupBackground() const;

    float inset_ = 0;
    int hook_ = -1;
};

}  // namespace tap_race
