#pragma once
// Keeps a games service panel clear of a simulated banner strip along the top or bottom edge: the
// panel is centred in the screen the strip leaves, as the game's own popups are, so none of its
// buttons lies under the strip. Both canvases share the 1080x1920 reference, so the strip's
// height in its canvas units is the panel's shift in its own.

#include "platform/engine/Component.h"

namespace tr {

class GamesPanelBannerGap : public Component {
  public:
    // The shift now applied (up positive), 0 without a strip along an edge.
    float Shift() const { return shift_; }
    // Applies the strip's state now; also runs once a frame after the updates, before the layout.
    void followBanner();

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    float shift_ = 0;
    int hook_ = -1;
};

}  // namespace tr
