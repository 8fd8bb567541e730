#pragma once
// A handle to one font face at one pixel size and weight, owned by a FontCache. The default value
// is the invalid font (missing file): it measures as zero and draws nothing.

#include <cstdint>

namespace tr {

struct FontId {
    std::uint32_t value = 0;

    constexpr bool valid() const { return value != 0; }
    constexpr bool operator==(const FontId&) const = default;
};

}  // namespace tr
