#pragma once
// A handle to a texture owned by a renderer. The default value means "no texture" (a quad is a plain
// colour); a failed load gives `missing()`, which is not valid and makes a quad draw as nothing.

#include <cstdint>

namespace tr {

struct TextureId {
    std::uint32_t value = 0;

    static constexpr TextureId none() { return {}; }
    static constexpr TextureId missing() { return {0xFFFFFFFFu}; }
    constexpr bool isNone() const { return value == 0; }
    constexpr bool valid() const { return value != 0 && value != missing().value; }
    constexpr bool operator==(const TextureId&) const = default;
};

}  // namespace tr
