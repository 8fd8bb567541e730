#pragma once
// One player of a match: the zone's position, its one-letter name and the taps counted so far.

#include <string>

namespace tap_race {

struct UserModel {
    int Id = 0;
    std::string Name;
    int Score = 0;
};

}  // namespace tap_race
