#pragma once
// Makes its toggles mutually exclusive: switching one on switches the others off. Whether the one
// that is on may be switched off again by a click is `allowSwitchOff`.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace tr {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> activeToggles() const;  // those that are on
    bool anyTogglesOn() const { return !activeToggles().empty(); }
    void setAllTogglesOff(bool notify = true);

  private:
    friend class Toggle;
    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    // `on` was switched on: the others go off, told so when `notify`.
    void switchedOn(Toggle& on, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace tr
