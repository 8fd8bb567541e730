#pragma once
// Pixels made at run time (a decoded download, a video frame): w * h * 4 RGBA bytes, rows top to
// bottom. `serial` changes whenever the pixels do, so a drawer knows when to upload them again.

#include <cstdint>
#include <vector>

namespace tr {

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t serial = 0;

    bool valid() const { return w > 0 && h > 0 && rgba.size() == std::size_t(w) * std::size_t(h) * 4; }
};

}  // namespace tr
