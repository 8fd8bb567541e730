#pragma once
// A piece of the board's middle (the clock, the countdown, "GO!") that players at both ends of the
// screen can read: two-sided, the piece grows to `twoSidedHeight` and shows its turned copy in the
// upper half, facing the top, above the upright face; one-sided, the upright face fills the piece.

#include <optional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace tap_race {

class TwoSided : public tr::Component {
  public:
    // Designer-set: the face read from the bottom and its copy turned to the top.
    tr::Handle<tr::GameObject> upright;
    tr::Handle<tr::GameObject> turned;
    // The piece's height while two-sided; 0 keeps the template's.
    float twoSidedHeight = 0;

    void SetTwoSided(bool on);
    bool IsTwoSided() const { return twoSided_; }

    static void Describe(tr::ComponentInfo<TwoSided>& info);

  private:
    bool twoSided_ = false;
    std::optional<float> oneSidedHeight_;
};

}  // namespace tap_race
