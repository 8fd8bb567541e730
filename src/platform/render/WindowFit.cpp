#include "platform/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace tr {

Size fitWindowInside(Size wanted, Size usable) {
    if (usable.w <= 0 || usable.h <= 0 || wanted.w <= 0 || wanted.h <= 0) return wanted;
    if (wanted.w <= usable.w && wanted.h <= usable.h) return wanted;
    double scale = std::min(double(usable.w) / wanted.w, double(usable.h) / wanted.h);
    // Rounded down, so that the window never passes the area; the side that sets the scale is exact.
    return {std::clamp(int(std::floor(wanted.w * scale + 1e-9)), 1, usable.w),
            std::clamp(int(std::floor(wanted.h * scale + 1e-9)), 1, usable.h)};
}

}  // namespace tr
