#pragma once
// Named pivots of a UI rectangle, for RectTransformExtentions::SetPivot.

#include <cstdint>

namespace InHouseSDK {

enum class PivotPresets : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

}  // namespace InHouseSDK
