#pragma once
// A list that scrolls up and down: its content (a child hung from the view's top edge) follows a
// dragging finger and the wheel, and stays between its top and its end. A drag that begins on a
// button inside it scrolls the list and clicks nothing. A RectMask beside it clips the content.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandler.h"

namespace tr {

class GameObject;

class ScrollView : public Component, public PointerHandler {
  public:
    static constexpr float kDefaultWheelStep = 120;  // canvas units per notch

    // The content is anchored to the view's top edge, full width; its height is its owner's to set.
    GameObject* content() const { return content_.get(); }
    void setContent(GameObject* node);
    // A bar in the view that shows where the visible part lies in the content; hidden when all of
    // the content fits.
    GameObject* indicator() const { return indicator_.get(); }
    void setIndicator(GameObject* node) { indicator_ = node; }
    float wheelStep() const { return wheelStep_; }
    void setWheelStep(float units) { wheelStep_ = units > 0 ? units : kDefaultWheelStep; }

    // How far the content is scrolled up past the view's top, in canvas units: 0 to maxScroll().
    float scrollPosition() const { return position_; }
    void setScrollPosition(float units);
    float maxScroll() const;

    void onDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e) override;
    bool scrollsContent() const override { return true; }
    bool dragsItself() const override { return true; }

  protected:
    void onUpdate() override;

  private:
    // Canvas units of the view per world pixel.
    float unitsPerPixel() const;
    void place();

    Handle<GameObject> content_, indicator_;
    float wheelStep_ = kDefaultWheelStep;
    float position_ = 0;
};

}  // namespace tr
