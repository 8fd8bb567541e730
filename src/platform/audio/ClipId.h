#pragma once
// A handle to a sound clip loaded by an Audio backend. The default value is the missing clip:
// playing it does nothing.

#include <cstdint>

namespace tr {

struct ClipId {
    std::uint32_t value = 0;

    constexpr bool valid() const { return value != 0; }
    constexpr bool operator==(const ClipId&) const = default;
};

}  // namespace tr
