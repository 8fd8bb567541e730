#pragma once
// The root of a UI tree. It sizes its rectangle to the screen in canvas units (screen size over the
// scale factor) and scales it back, so the tree's world space is screen pixels with y up.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tr {

class Scene;

class Canvas : public Component {
  public:
    // Root canvases draw in ascending sort order (scene order among equals); hits go the other way.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Pixels per canvas unit: from the CanvasScaler on this node, else the enclosing canvas's, else 1.
    float scaleFactor() const { return scaleFactor_; }

    // Fits the rectangle to a screen of `screen` pixels. A canvas under a parent cancels the
    // parent's offset and scale (its parents are expected not to rotate).
    void updateLayout(Vec2 screen);

    // A canvas inside another canvas's tree draws as part of it and is not a root.
    bool isRootCanvas() const { return enclosingCanvas() == nullptr; }
    Canvas* enclosingCanvas() const;
    // The active root canvases of the scene, in draw order.
    static std::vector<Canvas*> drawOrder(const Scene& scene);
    // The same into `out`, whose storage is reused: a frame allocates nothing for it.
    static void drawOrder(const Scene& scene, std::vector<Canvas*>& out);

  protected:
    void onEnable() override;

  private:
    int sortOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace tr
