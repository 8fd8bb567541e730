#pragma once
// Leaderboards: IsOn above 0 creates the service at start (the service signs in only for 1);
// LeaderboardID is the board of the one-argument report; LeaderboardIDs are all of the game's boards.

#include <string>
#include <vector>

#include "sdk/core/model/SBaseModel.h"

namespace InHouseSDK {

struct GameCenterModel : SBaseModel {
    std::string LeaderboardID;
    // In the game's order (for this game: one per match length, 15, 30, 45 and 60 s).
    std::vector<std::string> LeaderboardIDs;

    void Read(const SJsonReader& r) {
        SBaseModel::Read(r);
        r.Text("LeaderboardID", LeaderboardID);
        r.Texts("LeaderboardIDs", LeaderboardIDs);
    }
};

}  // namespace InHouseSDK
