#pragma once
// The base of the managers and popups that start delayed steps on themselves by the design's name:
// one `DelayToHandle` over the engine's delayed actions, in game time, cancelled with the component.

#include <functional>
#include <utility>

#include "platform/engine/Component.h"

namespace InHouseSDK {

class DelayingComponent : public tr::Component {
  public:
    // Runs `onComplete` (when given) after `dt` seconds of game time, unless this component goes first.
    void DelayToHandle(float dt, std::function<void()> onComplete) { delay(dt, std::move(onComplete)); }

  protected:
    DelayingComponent() = default;
};

}  // namespace InHouseSDK
