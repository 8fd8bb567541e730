#pragma once
// A node's rectangle on a screen wider than it is tall; the template's own rectangle is the one for
// tall screens. Values the designer leaves out keep the tall ones, so a zone can move and turn
// upright while its insides stay as they are.

#include <optional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tap_race {

class WideRect : public tr::Component {
  public:
    void setAnchorMin(tr::Vec2 v) { wide_.anchorMin = v; }
    void setAnchorMax(tr::Vec2 v) { wide_.anchorMax = v; }
    void setOffsetMin(tr::Vec2 v) { wide_.offsetMin = v; }
    void setOffsetMax(tr::Vec2 v) { wide_.offsetMax = v; }
    void setRotation(float degrees) { wide_.rotation = degrees; }

    // Puts the node in its wide or its tall rectangle; the tall one is taken from the node the
    // first time, before anything has moved it.
    void Apply(bool wide);

    static void Describe(tr::ComponentInfo<WideRect>& info);

  private:
    struct Placement {
        tr::Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        float rotation = 0;
    };
    struct Overrides {
        std::optional<tr::Vec2> anchorMin, anchorMax, offsetMin, offsetMax;
        std::optional<float> rotation;
    };
    void Place(const Placement& p);

    std::optional<Placement> tall_;
    Overrides wide_;
};

}  // namespace tap_race
