#pragma once
// Base of the controls a touch can use (Button, Toggle, Slider, InputField, Dropdown): whether it is
// interactable, and how its target graphic looks while pressed or disabled.

#include <set>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerHandler.h"

namespace tr {

class Graphic;

class Selectable : public Component, public PointerHandler {
  public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Its own switch and every group fader above it allow interaction, and it is active.
    bool isInteractable() const;

    Transition transition() const { return transition_; }
    void setTransition(Transition transition);
    // The graphic whose tint shows the state; by default the Image on the same node (a Slider has
    // none by default, so a progress bar is never dimmed).
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Color normalColor() const { return normal_; }
    void setNormalColor(Color c);
    Color pressedColor() const { return pressed_; }
    void setPressedColor(Color c);
    Color disabledColor() const { return disabled_; }
    void setDisabledColor(Color c);

    // A pointer is down on it.
    bool isPressed() const { return !pointersDown_.empty(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

  protected:
    // Whether a default target graphic is taken from the node when none is set.
    explicit Selectable(bool ownImageIsTarget = true) : ownImageIsTarget_(ownImageIsTarget) {}
    void onEnable() override { refreshLook(); }
    void onDisable() override;
    void onUpdate() override { refreshLook(); }
    void refreshLook();

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    bool ownImageIsTarget_;
    bool targetSet_ = false;
    Handle<Graphic> target_;
    Handle<Graphic> tinted_;  // the graphic we last tinted, reset when the target changes
    Color normal_ = Color::white();
    Color pressed_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
    std::set<int> pointersDown_;
};

}  // namespace tr
