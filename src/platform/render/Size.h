#pragma once
// A width and height in whole pixels: of the frame, of a texture.

namespace tr {

struct Size {
    int w = 0, h = 0;
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace tr
