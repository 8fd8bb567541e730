#pragma once
// A two-state control: a click flips it (within its group's rules), and a graphic node is shown
// while it is on. Code can set it with or without telling its listeners.

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    // Changes the state (and, switching on, the group's others) without any notification.
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    // The node shown while on (activated and deactivated with the state).
    GameObject* graphic() const { return graphic_.get(); }
    void setGraphic(GameObject* node);
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEvent& e) override;

  protected:
    void onEnable() override;
    void onDestroy() override;

  private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showState();

    bool isOn_ = false;
    Handle<GameObject> graphic_;
    Handle<ToggleGroup> group_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace tr
