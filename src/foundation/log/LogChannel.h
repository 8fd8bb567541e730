#pragma once
// The framework logger's channels (a bit set, so masks can hold several) and line priorities.

#include <cstdint>

namespace InHouseSDK {

enum class Channel : std::uint32_t { InHouseSDK = 1, Other = 2 };
inline constexpr Channel kAllChannels = Channel(0xFFFFFFFFu);

constexpr Channel operator|(Channel a, Channel b) {
    return Channel(std::uint32_t(a) | std::uint32_t(b));
}
constexpr Channel operator&(Channel a, Channel b) {
    return Channel(std::uint32_t(a) & std::uint32_t(b));
}
constexpr Channel operator^(Channel a, Channel b) {
    return Channel(std::uint32_t(a) ^ std::uint32_t(b));
}
constexpr Channel operator~(Channel a) {
    return Channel(~std::uint32_t(a));
}

enum class Priority : std::int32_t { Info = 0, Warning = 1, Error = 2, FatalError = 3 };

}  // namespace InHouseSDK
