#pragma once
// Clips what lies inside a node to the node's rectangle: its children are drawn and touched only
// within it (the viewport of a scrolling list). The node's own graphics are left as they are.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tr {

class GameObject;

class RectMask : public Component {
  public:
    // The node carries an enabled mask.
    static bool clips(const GameObject& node);
    // The part of the node's box that the masks above it leave, in world space; zero width or
    // height when they hide it all.
    static Rect visibleBox(const GameObject& node);
    // A mask above the node leaves nothing of it to see or touch.
    static bool hidesAll(const GameObject& node);
};

}  // namespace tr
