#pragma once
// The game bus's event kinds.

#include <cstdint>

namespace tap_race {

enum class ListenType : std::int32_t {
    TIME_OUT = 0,
    ANALYTICS_INITED = 1,
};

}  // namespace tap_race
