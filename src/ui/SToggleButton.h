#pragma once
// A two-state picture: one child node shows the "on" look, the other the "off" look. Controls in the
// designer data drive it.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace InHouseSDK {

class SToggleButton : public tr::Component {
  public:
    tr::Handle<tr::GameObject> gEnable, gDisable;

    // Sets the state and the look: gEnable active exactly when on, gDisable exactly when off.
    void Init(bool isOn);
    void SwitchState();

    bool IsEnable() const { return isEnable; }
    // The flag only; the look stays until the next Init or SwitchState.
    void SetIsEnable(bool on) { isEnable = on; }

    static void Describe(tr::ComponentInfo<SToggleButton>& info);

  private:
    bool isEnable = false;
};

}  // namespace InHouseSDK
