#pragma once
// A list that scrolls up and down: its content (a child hung from the view's top edge) follows a
// dragging finger and the wheel, and stays between its top and its end. A drag released at speed
// flings the list on, slowing to a stop; a touch on the moving list stops it and presses nothing.
// A drag that begins on a button inside it scrolls the list and clicks nothing. A RectMask beside
// it clips the content.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandler.h"

namespace tr {

class GameObject;

class ScrollView : public Component, public PointerHandler {
  public:
    static constexpr float kDefaultWheelStep = 120;  // canvas units per notch
    // The share of its speed a flung list keeps after one second.
    static constexpr float kDefaultDeceleration = 0.135f;

    // The content is anchored to the view's top edge, full width; its height is its owner's to set.
    GameObject* content() const { return content_.get(); }
    void setContent(GameObject* node);
    // A bar in the view that shows where the visible part lies in the content; hidden when all of
    // the content fits.
    GameObject* indicator() const { return indicator_.get(); }
    void setIndicator(GameObject* node) { indicator_ = node; }
    float wheelStep() const { return wheelStep_; }
    void setWheelStep(float units) { wheelStep_ = units > 0 ? units : kDefaultWheelStep; }
    float deceleration() const { return deceleration_; }
    void setDeceleration(float keptPerSecond);

    // How far the content is scrolled up past the view's top, in canvas units: 0 to maxScroll().
    float scrollPosition() const { return position_; }
    // Also stops a fling: the list is put where it is asked to be.
    void setScrollPosition(float units);
    float maxScroll() const;
    // Canvas units per second the list is still moving by itself (positive: further down).
    float velocity() const { return velocity_; }
    // The least scrolling that brings `node` (inside the content) wholly into view.
    void scrollIntoView(const GameObject& node);

    void onPointerDown(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e) override;
    bool scrollsContent() const override { return true; }
    bool dragsItself() const override { return true; }
    bool catchesPresses() const override { return velocity_ != 0; }

  protected:
    void onDisable() override;
    void onUpdate() override;

  private:
    // Where the list was at a moment of the drag, to read the finger's speed at its release.
    struct Sample {
        double time = 0;
        float position = 0;
    };
    // Canvas units of the view per world pixel.
    float unitsPerPixel() const;
    void moveTo(float units);
    void remember(double now);
    float releaseSpeed(double now) const;
    void fling(float dt);
    void place();

    Handle<GameObject> content_, indicator_;
    float wheelStep_ = kDefaultWheelStep;
    float deceleration_ = kDefaultDeceleration;
    float position_ = 0;
    float velocity_ = 0;
    int dragPointer_ = -1;
    std::array<Sample, 8> samples_{};
    int sampleCount_ = 0;
    // What the content was last placed for: it is placed again only when one of these changes.
    struct Placed {
        float position = -1, contentHeight = -1, viewHeight = -1;
        bool operator==(const Placed&) const = default;
    } placed_;
    Placed wanted() const;
};

}  // namespace tr
