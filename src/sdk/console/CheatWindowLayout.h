#pragma once
// Arranges the console window for the screen it is on. Upright: the command list takes whatever
// height the open panels leave it, the recent commands (once there are any) below. Wider than tall: the list
// and the selected command side by side over a row of recent commands. The window keeps clear of the ad
// banner strip.

#include <optional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace InHouseSDK {

class CheatWindowLayout : public tr::Component {
  public:
    // Designer-set parts of the window; any may be absent.
    tr::Handle<tr::GameObject> topBar, searchPanel, messagePanel, detailPanel, recentPanel, recentSlots, hint;
    // The parameter rows' container inside the detail panel: upright, the panel is only as tall as
    // its rows need (up to detailHeight), below its name and signature (detailChrome).
    tr::Handle<tr::GameObject> detailRows;
    // Canvas units.
    float margin = 20, gap = 16, barHeight = 128, detailHeight = 700, detailChrome = 290;
    float recentCaptionHeight = 52, slotHeight = 144, slotGap = 12;
    int recentColumns = 2, wideRecentColumns = 4;
    // The share of the width the list takes beside the selected command.
    float wideListShare = 0.5f;

    bool IsWide() const;
    // Places the parts for the panels now open; nothing when nothing changed since the last time.
    void Refresh();

    static void Describe(tr::ComponentInfo<CheatWindowLayout>& info);

  protected:
    void onUpdate() override { Refresh(); }

  private:
    struct Situation {
        tr::Vec2 size;
        float bannerInset = 0;
        bool detail = false, message = false;
        int recent = 0;  // slots shown
        float rows = 0;  // height of the parameter rows
        bool operator==(const Situation&) const = default;
    };
    Situation Now() const;
    // The banner strip's height in this window's canvas units: positive along the bottom, negative
    // along the top, 0 without a banner.
    float BannerInset() const;
    void PlaceUpright(const Situation& s, tr::Rect area);
    void PlaceWide(const Situation& s, tr::Rect area);
    void PlaceSlots(int columns);
    // The rows the shown slots fill; nothing until a command has run, the list takes the room.
    float RecentHeight(int columns, int slots) const;

    std::optional<Situation> placed_;
};

}  // namespace InHouseSDK
