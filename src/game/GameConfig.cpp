/*
 * Answers lookups into the designer lists through one bounds-checked helper, so a short or empty
 * list costs a warning and a plain fallback instead of a read past its end.
 */
#include "game/GameConfig.h"

#include "platform/engine/Log.h"

namespace tap_race {
namespace {

// Returns a copy, so the result stays valid whatever happens to the list. The index is tested for
// being negative before it is cast to size_t, where -1 would become a huge number.
template <class V>
V at(const std::vector<V>& list, int index, const char* what, V fallback) {
    if (index >= 0 && index < int(list.size())) return list[size_t(index)];
    tr::Log::warning(std::string("GameConfig: no ") + what + " for index " + std::to_string(index));
    return fallback;
}

}  // namespace

tr::Color GameConfig::NameColor(int id) const {
    return at(nameClrs, id, "player colour", tr::Color::white());
}

std::string GameConfig::nameSprite(int id) const {
    return at(nameSprs, id, "winner badge", std::string());
}

tr::Color GameConfig::StatusColor(int index) const {
    return at(statusClrs, index, "status colour", tr::Color::white());
}

std::string GameConfig::LeaderboardId(int lengthIndex) const {
    return at(adrLeaderboard, lengthIndex, "leaderboard id", std::string());
}

void GameConfig::Describe(tr::ComponentInfo<GameConfig>& info) {
    info.field("nameClrs", &GameConfig::nameClrs)
        .field("nameSprs", &GameConfig::nameSprs)
        .field("statusClrs", &GameConfig::statusClrs)
        .field("adrLeaderboard", &GameConfig::adrLeaderboard)
        .field("iOSLeaderboard", &GameConfig::iOSLeaderboard);
}

}  // namespace tap_race
