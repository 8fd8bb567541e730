#pragma once
// Where a match stands: taps count only In_Game.

#include <cstdint>

namespace tap_race {

enum class GameState : std::int32_t {
    None = 0,  // never assigned
    Ready = 1,
    Start = 2,
    In_Game = 3,
    End = 4,
};

}  // namespace tap_race
