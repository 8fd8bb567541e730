#pragma once
// What a graphic needs to draw itself: the renderer, the flip from the UI's world space (y up) to
// the frame's pixels (y down), and the canvas's pixels per unit that text is rasterised at.

#include "platform/engine/Math.h"

namespace tr {

class Renderer;

struct UiDrawContext {
    Renderer& renderer;
    float screenHeight = 0;
    float pixelsPerUnit = 1;

    Affine worldToScreen() const { return {1, 0, 0, -1, 0, screenHeight}; }
};

}  // namespace tr
