#pragma once
// A scissor in whole frame pixels (x0, y0 inclusive; x1, y1 exclusive), as the backends set it.

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace tr {

struct ClipBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // The pixels `rect` touches at all.
    static ClipBox covering(const Rect& rect) {
        return {int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::ceil(rect.x + rect.w)),
                int(std::ceil(rect.y + rect.h))};
    }
    ClipBox intersect(const ClipBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    int width() const { return std::max(0, x1 - x0); }
    int height() const { return std::max(0, y1 - y0); }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

}  // namespace tr
