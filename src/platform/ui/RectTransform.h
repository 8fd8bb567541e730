#pragma once
// The layout rectangle every object carries: anchors and pivot in the parent's rectangle, a size,
// a local position, rotation and scale. Units are canvas units, y up; (0, 0) anchors bottom left.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tr {

class RectTransform : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v) { anchorMin_ = v; }
    void setAnchorMax(Vec2 v) { anchorMax_ = v; }
    void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    void setPivot(Vec2 v) { pivot_ = v; }
    void setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; }

    // Edges relative to the anchors (what a stretched rectangle is usually set by).
    Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2{1, 1} - pivot_); }
    void setOffsets(Vec2 min, Vec2 max);
    // Fill the parent: anchors 0..1, no offsets, pivot in the centre.
    void stretchToParent();
    // Anchors, pivot, size, position, depth, rotation and scale of `other`.
    void copyLayoutFrom(const RectTransform& other);

    // The rectangle's size in its own units, and its rectangle around the pivot.
    Vec2 size() const;
    // Sets the size whatever the anchors (adjusts sizeDelta).
    void setSize(Vec2 size);
    Rect localRect() const;

    // The pivot's position in the parent's space (origin at the parent's pivot), with depth.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    void setLocalScale(float s) { localScale_ = {s, s, s}; }
    float rotation() const { return rotation_; }  // degrees, counter-clockwise
    void setRotation(float degrees) { rotation_ = degrees; }

    // Own space to the parent's, and to the root's space (screen pixels, y up, for a canvas root).
    Affine localToParent() const;
    Affine localToWorld() const;
    // The four corners in world space: bottom left, bottom right, top right, top left.
    void worldCorners(Vec2 out[4]) const;
    // The box around those corners (x, y of its bottom left corner; y up).
    Rect worldBounds() const;

  private:
    Vec2 parentSize() const;
    Vec2 parentRectMin() const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    float z_ = 0, rotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace tr
