#pragma once
// The daily reward on a plain backdrop, as a host game would open it: for looking at the popup
// and playing it through from a script (--scene Scenes/RewardPreview). The game never opens it.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace tr {

class RewardPreview : public Component {
  public:
    static void Describe(ComponentInfo<RewardPreview>&) {}

  protected:
    void onCreate() override;
};

}  // namespace tr
