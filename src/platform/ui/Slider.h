#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle whose anchors follow it and an
// optional handle; dragging sets it. Not interactable, it is a progress bar.

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class RectTransform;

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() : Selectable(false) {}

    // Changing the range or wholeNumbers re-clamps the value without notifying.
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    // Usually a child of a "fill area"; its anchors are set from the value.
    GameObject* fillRect() const { return fill_.get(); }
    void setFillRect(GameObject* node);
    GameObject* handleRect() const { return handle_.get(); }
    void setHandleRect(GameObject* node);

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool dragsItself() const override { return true; }

  protected:
    void onEnable() override;

  private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 world);

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Handle<GameObject> fill_, handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace tr
