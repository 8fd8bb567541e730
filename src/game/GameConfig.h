#pragma once
// The game's designer data: each player's colour and winner badge, the colours of the results
// status, and the leaderboard of each match length. Placed on the main scene; read-only at run time.

#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tap_race {

class GameConfig : public tr::Component {
  public:
    // Indexed by player id, 0 to 3.
    std::vector<tr::Color> nameClrs;
    // Picture paths of the winner badges, indexed by player id.
    std::vector<std::string> nameSprs;
    // 0 tints "WINNER", 1 tints "DRAW".
    std::vector<tr::Color> statusClrs;
    // Board ids for 15, 30, 45 and 60 seconds, in this order.
    std::vector<std::string> adrLeaderboard;
    std::vector<std::string> iOSLeaderboard;

    // Safe reads for ids the designer data does not cover: white, no picture, no board.
    tr::Color NameColor(int id) const;
    std::string nameSprite(int id) const;
    tr::Color StatusColor(int index) const;
    std::string LeaderboardId(int lengthIndex) const;

    static void Describe(tr::ComponentInfo<GameConfig>& info);
};

}  // namespace tap_race
