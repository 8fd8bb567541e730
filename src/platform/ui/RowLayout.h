#pragma once
// Lays its active children side by side across its own width, in order, `spacing` apart, each as
// wide as its share and centred in it: a row that closes up when one of its buttons is hidden.
// Children keep their height and vertical place; they are expected to hang from one anchor point.

#include <vector>

#include "platform/engine/Component.h"

namespace tr {

class RectTransform;

class RowLayout : public Component {
  public:
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing > 0 ? spacing : 0; }

    // Places the children now (it is done every frame anyway).
    void arrange();

  protected:
    void onStart() override { arrange(); }
    void onUpdate() override { arrange(); }

  private:
    float spacing_ = 0;
    std::vector<RectTransform*> cells_;  // kept, so arranging every frame allocates nothing
};

}  // namespace tr
