#pragma once
// One-call settings of a UI rectangle: its width or height alone, its anchors and its pivot by
// named preset.

#include "foundation/layout/AnchorPresets.h"
#include "foundation/layout/PivotPresets.h"

namespace tr {
class RectTransform;
}

namespace InHouseSDK {

class RectTransformExtentions {
  public:
    // The size whatever the anchors; the other dimension is kept.
    static void SetSizeX(tr::RectTransform& rectTransform, float x);
    static void SetSizeY(tr::RectTransform& rectTransform, float y);
    // Moves to (offsetX, offsetY) first, then sets the anchors; a value that names no preset only moves.
    static void SetAnchor(tr::RectTransform& source, AnchorPresets allign, int offsetX = 0, int offsetY = 0);
    // A value that names no preset changes nothing.
    static void SetPivot(tr::RectTransform& source, PivotPresets preset);
};

}  // namespace InHouseSDK
