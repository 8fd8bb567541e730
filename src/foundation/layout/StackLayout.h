#pragma once
// Lines up the shown children of a node along one axis, centred on the node's origin with a fixed
// gap: a row of badges left to right, a column of result rows top down.

namespace tr {
class GameObject;
}

namespace InHouseSDK {

enum class StackAxis { Horizontal, Vertical };

class StackLayout {
  public:
    // Only active children take part, each by its scaled size and its pivot; the position on the
    // other axis and the depth are kept.
    static void stack(tr::GameObject& holder, StackAxis axis, float spacing);
};

}  // namespace InHouseSDK
