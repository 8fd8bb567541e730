#pragma once
// The floating console button: dragged anywhere, it glides to the nearest screen edge when let go
// (a quarter second of real time, so a paused game does not freeze it); a tap that is not part of
// a drag opens the console window. Positions are screen pixels, y up; the button is anchored to
// the bottom-left corner of its top-level object.

#include <optional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerHandler.h"

namespace InHouseSDK {

// Where a button of `halfSize` let go at `position` on a `screen` settles.
tr::Vec3 CheatSnapTarget(tr::Vec2 position, tr::Vec2 halfSize, tr::Vec2 screen);

class CheatToolButton : public tr::Component, public tr::PointerHandler {
  public:
    struct Glide {
        tr::Vec3 start;
        tr::Vec3 target;
        float t = 0;
    };

    tr::Handle<tr::GameObject> pCheatPopup;
    tr::RectTransform* popupTransform = nullptr;
    tr::Vec2 halfSize{};
    bool isPopupBeingDragged = false;
    std::optional<Glide> moveToPosCoroutine;

    tr::Vec3 ScreenPosition() const;
    void SetScreenPosition(tr::Vec3 position);
    void Snap();
    void OnViewportDimensionsChanged();
    void Show() { OnViewportDimensionsChanged(); }
    void Hide() { isPopupBeingDragged = false; }

    void onPointerDown(const tr::PointerEvent& e) override;
    void onPointerClick(const tr::PointerEvent& e) override;
    void onBeginDrag(const tr::PointerEvent& e) override;
    void onDrag(const tr::PointerEvent& e) override;
    bool dragsItself() const override { return true; }
    void onEndDrag(const tr::PointerEvent& e) override;

    static void Describe(tr::ComponentInfo<CheatToolButton>& info) {
        info.field("pCheatPopup", &CheatToolButton::pCheatPopup);
    }

  protected:
    void onCreate() override;
    // It starts at an edge, where a drag would leave it, whatever the screen's shape.
    void onStart() override { PlaceAtEdge(); }
    void onUpdate() override;

  private:
    void MeasureHalfSize();
    void PlaceAtEdge();
    float RootScale() const;
    bool pressDragged_ = false;  // the current press became a drag: its release is no tap
};

}  // namespace InHouseSDK
